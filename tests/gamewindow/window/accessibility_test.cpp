#include "windowfixture.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>

#include "chessboardview.h"

namespace {

/// Names of the objects a screen reader would meet that are focusable or interactive but
/// have no name.
void CollectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth = 0) {
    if (!node || depth > 30)
        return;
    const QAccessible::State state = node->state();
    const bool interactive = state.focusable || node->role() == QAccessible::MenuItem ||
                             node->role() == QAccessible::PushButton ||
                             node->role() == QAccessible::ListItem;
    if (interactive && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(QString("%1 (role %2)")
                           .arg(node->object() ? node->object()->metaObject()->className() : "?")
                           .arg(node->role()));
    for (int i = 0; i < node->childCount(); ++i)
        CollectUnnamed(node->child(i), unnamed, depth + 1);
}

} // namespace

TEST_F(WindowTest, EverythingAScreenReaderMeetsHasAName) {
    Open({"0", "0"});
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(window.get()), unnamed);
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
        CollectUnnamed(QAccessible::queryAccessibleInterface(menu), unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));
    // The speaking modes, as a screen reader names them in their menu.
    QMenu *modes = window->MenuItem("Modo de falar as jogadas")->menu();
    ASSERT_NE(modes, nullptr);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(modes);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names.append(menu->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, QStringList({"Algébrica", "Algébrica simplificada", "Tradicional"}));
}
