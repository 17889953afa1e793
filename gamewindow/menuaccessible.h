#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QAction;
class QMenu;

/// Keeps a screen reader from hearing that a window became active while one of its drop-down
/// menus is open. Opening a menu makes the toolkit report the window's activation again,
/// and a reader such as Orca then reads the whole window title between two menu items.
/// Installed once for the program; every other accessibility event passes unchanged.
void QuietWindowActivationUnderMenus();

/// What a screen reader sees of a drop-down menu: Qt's own view of menus, except that an
/// item with a check mark is a check box, so that readers such as Orca say "marcada" and
/// "não marcada" and not only the marks that are set.
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu *menu);
    ~MenuAccessible() override;

    /// The interface Qt asks for: a MenuAccessible for a QMenu, nothing otherwise.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    QMenu *Menu() const;

    /// Interfaces of the items, made when first asked for and kept by Qt's cache.
    mutable QHash<QAction *, QAccessible::Id> m_items;
};

/// One item of a menu for a screen reader: its caption without the "&" of its access key,
/// its shortcut, and whether it is enabled, checked, current or opens a submenu.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu *menu, QAction *action);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface: choosing the item.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    QAction *Action() const { return m_action; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};
