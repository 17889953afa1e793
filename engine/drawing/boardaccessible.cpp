/*
 * Shows a ChessBoardView to assistive technology as a list of 64 square items. Factory gives Qt
 * the board's interface; its child() makes one BoardSquareAccessible per square only when first
 * asked, registers it with Qt and keeps the id, and the destructor deletes those ids. Each square
 * interface holds only a guarded pointer to the view and asks it for name, rectangle and focus on
 * every call, so it turns invalid once the view is gone.
 */
#include "boardaccessible.h"

#include "chessboardview.h"

BoardAccessible::BoardAccessible(ChessBoardView *view)
    : QAccessibleWidget(view, QAccessible::List) {}

// Qt keeps the square interfaces under their ids; deleting them here keeps them from outliving the
// board interface that made them.
BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : m_cells)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *BoardAccessible::Factory(const QString &className, QObject *object) {
    if (className == QLatin1String("ChessBoardView") && object && object->isWidgetType())
        return new BoardAccessible(static_cast<ChessBoardView *>(object));
    return nullptr;
}

ChessBoardView *BoardAccessible::View() const {
    return static_cast<ChessBoardView *>(widget());
}

int BoardAccessible::childCount() const {
    return 64;
}

QAccessibleInterface *BoardAccessible::child(int index) const {
    if (index < 0 || index >= 64)
        return nullptr;
    // A reference into the mutable array, so an id made by this const call is kept for every later
    // one.
    QAccessible::Id &id = m_cells[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new BoardSquareAccessible(View(), static_cast<Square>(index + 1)));
    return QAccessible::accessibleInterface(id);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface *child) const {
    // Only squares already made can match, since an unmade one has no interface yet.
    for (int i = 0; i < 64; ++i)
        if (m_cells[i] != 0 && QAccessible::accessibleInterface(m_cells[i]) == child)
            return i;
    return -1;
}

QAccessibleInterface *BoardAccessible::childAt(int x, int y) const {
    // Qt passes screen coordinates, while the view maps points in its own coordinates.
    const QPoint at = View()->mapFromGlobal(QPoint(x, y));
    const Square sq = View()->SquareFromPoint(at.x(), at.y());
    return sq == None ? nullptr : child(sq - 1);
}

QAccessibleInterface *BoardAccessible::focusChild() const {
    const Square cursor = View()->CursorSquare();
    // No item has the focus unless the board has it and its cursor stands on a square.
    if (!View()->hasFocus() || cursor == None)
        return nullptr;
    return child(cursor - 1);
}

BoardSquareAccessible::BoardSquareAccessible(ChessBoardView *view, Square square)
    : m_view(view), m_square(square) {}

bool BoardSquareAccessible::isValid() const {
    return !m_view.isNull();
}

QObject *BoardSquareAccessible::object() const {
    return nullptr;
}

QWindow *BoardSquareAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *BoardSquareAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface *BoardSquareAccessible::parent() const {
    // The parent is the view's own interface, as Qt gives it.
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *BoardSquareAccessible::child(int) const {
    return nullptr;
}

int BoardSquareAccessible::childCount() const {
    return 0;
}

int BoardSquareAccessible::indexOfChild(const QAccessibleInterface *) const {
    return -1;
}

QString BoardSquareAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !m_view)
        return {};
    return m_view->SquareText(m_square);
}

void BoardSquareAccessible::setText(QAccessible::Text, const QString &) {}

QRect BoardSquareAccessible::rect() const {
    if (!m_view)
        return {};
    const int side = m_view->SizeOfSquare();
    // The square's origin inside the view, moved to screen coordinates, with both sides one square
    // long.
    return {m_view->mapToGlobal(m_view->SquareOrigin(m_square)), QSize(side, side)};
}

QAccessible::Role BoardSquareAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State BoardSquareAccessible::state() const {
    QAccessible::State state;
    // Once the view is destroyed the item reports only that it is invalid.
    if (!m_view) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = m_view->hasFocus() && m_view->CursorSquare() == m_square;
    state.invisible = !m_view->isVisible();
    return state;
}
