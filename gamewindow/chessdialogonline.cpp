// The game window's part of an online game: the opponent's draw offer, the endings' sounds,
// words and boxes, resending a move and accepting a draw.
#include "chessdialog.h"

#include "squarealphabet.h"
#include "wiretext.h"

#include <QAction>

void Tfrmchessdialog::DrawOfferReceived() {
    ShowDrawItems();
    xad.Speech().Say(QStringLiteral("recebeconviteempate.wav"), false);
    // The clip is not all: the screen reader hears the offer and the one key that accepts.
    SayTextAfterClips(QStringLiteral("Seu oponente propõe empate. Para aceitar, tecle Control "
                                     "Shift E; para recusar, continue jogando."));
}

void Tfrmchessdialog::HearEnd(const EndingNews &news) {
    // With a screen reader, a box alone says it; an ending that closes the window without a
    // box is said in words all the same.
    const bool boxed = !news.caption.isEmpty();
    if (xad.ScreenReaderSaysCursor() && boxed)
        return;
    if (!news.clips.isEmpty()) {
        if (news.clipsAtOnce)
            xad.Speech().SayNow(news.clips);
        else
            xad.Speech().Say(news.clips, false);
    }
    if (!news.clipsSayIt && !news.text.isEmpty())
        xad.Speech().SayText(news.text);
}

void Tfrmchessdialog::ShowEnd(const EndingNews &news) {
    ShowDrawItems();
    RefreshTitle();
    if (!news.caption.isEmpty())
        m_services.dialogs->Inform(this, news.caption, news.text);
    if (news.closesWindow) {
        m_closingByEnd = true;
        close();
        return;
    }
    // The box is modal: it has been closed by now, so what follows the ending is heard alone.
    session.EndTold();
}

void Tfrmchessdialog::mnureenviarClick() {
    if (MayRun(WindowCommand::ResendMove))
        online.QueueResend(QtText(EncodePosition(xad.Position())));
}

void Tfrmchessdialog::mnuempateClick() {
    session.AcceptDraw();
}
