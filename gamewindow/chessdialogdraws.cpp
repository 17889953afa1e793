// Draws by the laws of chess in the game window: the threefold repetition and the fifty
// moves the player may claim (the session judges the claim).
#include "chessdialog.h"

#include <QAction>
#include <QMenu>

void Tfrmchessdialog::CreateDrawClaimItem(QMenu *menu) {
    AddItem(menu, QStringLiteral("Pedir empate"), QKeySequence(Qt::CTRL | Qt::Key_E),
            &Tfrmchessdialog::mnupedirempateClick);
}

void Tfrmchessdialog::mnupedirempateClick() {
    session.ClaimDraw();
}
