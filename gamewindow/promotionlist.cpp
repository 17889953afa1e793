#include "promotionlist.h"

#include <QAccessible>
#include <QEventLoop>
#include <QKeyEvent>

namespace {

struct PromotionItem {
    const char *text;
    const char *clip;
    char letter;
};

const PromotionItem Items[] = {
    {"Dama", "dama.wav", 'q'},
    {"Torre", "torre.wav", 'r'},
    {"Bispo", "bispo.wav", 'b'},
    {"Cavalo", "cavalo.wav", 'n'},
};

} // namespace

PromotionList::PromotionList(QWidget *parent) : QListWidget(parent) {
    for (const PromotionItem &item : Items)
        addItem(QString::fromUtf8(item.text));
    setAccessibleName(QStringLiteral("Promoção do peão"));
    setVisible(false);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(std::size(Items)) && SayNow && isVisible())
            SayNow(QString::fromUtf8(Items[row].clip));
    });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { Choose(LetterOfRow(currentRow() < 0 ? 0 : currentRow())); });
}

char PromotionList::LetterOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(Items)))
        return 'q';
    return Items[row].letter;
}

void PromotionList::Open() {
    if (isVisible())
        return;
    // The first item is chosen before the list shows, so that its clip is not played: the
    // prompt said with the list must not be cut. The player's moves in the list say each
    // piece.
    setCurrentRow(0);
    setVisible(true);
    setFocus();
    // The list's own focus names only the list.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(0);
        QAccessible::updateAccessibility(&focus);
    }
}

char PromotionList::Ask() {
    m_chosen = 'q';
    Open();
    QEventLoop waiting;
    connect(this, &PromotionList::Chosen, &waiting, &QEventLoop::quit);
    waiting.exec();
    setVisible(false);
    return m_chosen;
}

void PromotionList::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(LetterOfRow(currentRow() < 0 ? 0 : currentRow()));
        return;
    case Qt::Key_Escape:
        Choose('q');
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void PromotionList::Choose(char letter) {
    m_chosen = letter;
    setVisible(false);
    emit Chosen();
}
