/*
 * Shapes what screen readers get from drop-down menus. QuietWindowActivationUnderMenus puts a
 * handler in front of accessibility updates; it drops a top-level window's activation while a
 * QMenu popup is open and passes every other event on. Factory builds a MenuAccessible for QMenu
 * objects. MenuAccessible exposes each action as a MenuItemAccessible child, made on first
 * request, registered, cached by action and deleted with the menu's interface. Each item reports a
 * spoken name, its shortcut, role, state, and one action: press, or show the submenu.
 */
#include "menuaccessible.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

/// A window's activation reported while a drop-down menu is open.
bool ActivationUnderMenu(QAccessibleEvent *event) {
    if (event->type() != QAccessible::StateChanged ||
        !qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return false;
    // StateChanged events are QAccessibleStateChangeEvent, so after the type check above this cast
    // can reach changedStates.
    const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
    auto *window = qobject_cast<QWidget *>(event->object());
    return change->changedStates().active && window && window->isWindow() &&
           !qobject_cast<const QMenu *>(window);
}

/// The handler that was installed before, if any.
QAccessible::UpdateHandler s_nextHandler = nullptr;

void PassAllButActivationUnderMenu(QAccessibleEvent *event) {
    if (ActivationUnderMenu(event))
        return;
    if (s_nextHandler) {
        s_nextHandler(event);
        return;
    }
    // The toolkit's own handling is reached by updating without a handler installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassAllButActivationUnderMenu);
}

} // namespace

void QuietWindowActivationUnderMenus() {
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(PassAllButActivationUnderMenu);
    // On a second call, installUpdateHandler returns this handler as the previous one; storing it
    // would make the handler pass events to itself.
    if (previous != PassAllButActivationUnderMenu)
        s_nextHandler = previous;
}

MenuAccessible::MenuAccessible(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

MenuAccessible::~MenuAccessible() {
    // Only ids that are still registered are deleted; ids that no longer resolve are skipped.
    for (QAccessible::Id id : std::as_const(m_items))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *MenuAccessible::Factory(const QString &className, QObject *object) {
    if (className == QLatin1String("QMenu") && object && object->isWidgetType())
        return new MenuAccessible(static_cast<QMenu *>(object));
    return nullptr;
}

QMenu *MenuAccessible::Menu() const {
    return static_cast<QMenu *>(widget());
}

int MenuAccessible::childCount() const {
    return int(Menu()->actions().size());
}

QAccessibleInterface *MenuAccessible::child(int index) const {
    const QList<QAction *> actions = Menu()->actions();
    if (index < 0 || index >= actions.size())
        return nullptr;
    QAction *action = actions.at(index);
    // An action not yet in m_items gives a default id that resolves to no interface, so a new item
    // is made; an item whose registration is gone is recreated the same way.
    QAccessibleInterface *item = QAccessible::accessibleInterface(m_items.value(action));
    if (!item) {
        item = new MenuItemAccessible(Menu(), action);
        m_items.insert(action, QAccessible::registerAccessibleInterface(item));
    }
    return item;
}

int MenuAccessible::indexOfChild(const QAccessibleInterface *child) const {
    const QObject *action = child ? child->object() : nullptr;
    const QList<QAction *> actions = Menu()->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions.at(i) == action)
            return i;
    return -1;
}

QAccessibleInterface *MenuAccessible::childAt(int x, int y) const {
    // x and y are screen coordinates, so they are mapped into the menu before looking up the
    // action under them.
    QAction *action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
    return action ? child(int(Menu()->actions().indexOf(action))) : nullptr;
}

QAccessibleInterface *MenuAccessible::focusChild() const {
    QAction *active = Menu()->activeAction();
    return active ? child(int(Menu()->actions().indexOf(active))) : nullptr;
}

MenuItemAccessible::MenuItemAccessible(QMenu *menu, QAction *action)
    : m_menu(menu), m_action(action) {}

bool MenuItemAccessible::isValid() const {
    return m_menu && m_action;
}

QObject *MenuItemAccessible::object() const {
    return m_action;
}

QWindow *MenuItemAccessible::window() const {
    return m_menu ? m_menu->windowHandle() : nullptr;
}

QAccessibleInterface *MenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface *MenuItemAccessible::parent() const {
    return m_menu ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
}

QAccessibleInterface *MenuItemAccessible::child(int index) const {
    if (index != 0 || !m_action || !m_action->menu())
        return nullptr;
    return QAccessible::queryAccessibleInterface(m_action->menu());
}

int MenuItemAccessible::childCount() const {
    // An item has one child, the submenu's own interface, only when its action opens a submenu;
    // child(0) and indexOfChild follow the same rule.
    return m_action && m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface *child) const {
    return child && child == this->child(0) ? 0 : -1;
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!m_action)
        return {};
    // The shortcut is reported only through this text, since keyBindingsForAction lists none.
    if (t == QAccessible::Accelerator)
        return m_action->shortcut().toString(QKeySequence::NativeText);
    if (t != QAccessible::Name)
        return {};
    // "&Arquivo" is read "Arquivo"; "&&" stands for one "&".
    QString caption = m_action->text();
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == QLatin1Char('&'))
            caption.remove(i, 1);
    // The dots of "Abrir..." tell the eye that a dialog follows; a screen reader would read
    // them out one by one.
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption;
}

// Names are always read from the action's text, so setting text from outside changes nothing.
void MenuItemAccessible::setText(QAccessible::Text, const QString &) {}

QRect MenuItemAccessible::rect() const {
    if (!isValid())
        return {};
    // actionGeometry is in the menu's coordinates; only the corner is moved to screen coordinates,
    // and the size is kept.
    const QRect inMenu = m_menu->actionGeometry(m_action);
    return {m_menu->mapToGlobal(inMenu.topLeft()), inMenu.size()};
}

QAccessible::Role MenuItemAccessible::role() const {
    if (!m_action)
        return QAccessible::MenuItem;
    if (m_action->isSeparator())
        return QAccessible::Separator;
    // A checkable action is reported as a check box, which matches the checkable and checked flags
    // set in state().
    return m_action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = !m_action->isSeparator();
    state.focused = m_menu->activeAction() == m_action;
    state.disabled = !m_action->isEnabled();
    // An item counts as invisible when its action is hidden or when the menu itself is not shown.
    state.invisible = !m_action->isVisible() || !m_menu->isVisible();
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    state.hasPopup = m_action->menu() != nullptr;
    return state;
}

void *MenuItemAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (!m_action || !m_action->isEnabled() || m_action->isSeparator())
        return {};
    if (m_action->menu())
        return {showMenuAction()};
    return {pressAction()};
}

void MenuItemAccessible::doAction(const QString &actionName) {
    // Because the name is checked against actionNames, a disabled item, a separator, or an action
    // name of the other kind does nothing.
    if (!actionNames().contains(actionName))
        return;
    // An item with a submenu is made the menu's active action instead of being triggered.
    if (m_action->menu())
        m_menu->setActiveAction(m_action);
    else
        m_action->trigger();
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString &) const {
    return {};
}
