#pragma once

#include "square.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <array>

class ChessBoardView;

/// What a screen reader sees of a ChessBoardView: a list of its 64 squares, a8 first, each
/// named in words by the view (ChessBoardView::SquareText). The keyboard cursor's square is
/// the focused item while the board has the focus, so a screen reader says every square the
/// cursor reaches, as it does for the current item of a list.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(ChessBoardView *view);
    ~BoardAccessible() override;

    /// The interface Qt asks for: a BoardAccessible for a ChessBoardView, nothing otherwise.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    ChessBoardView *View() const;

    /// Interfaces of the squares, made when first asked for and kept by Qt's cache under
    /// these ids (0 = not made yet).
    mutable std::array<QAccessible::Id, 64> m_cells{};
};

/// One square of the board for a screen reader: its name is what stands on it, read from
/// the board each time it is asked.
class BoardSquareAccessible : public QAccessibleInterface {
public:
    BoardSquareAccessible(ChessBoardView *view, Square square);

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

private:
    QPointer<ChessBoardView> m_view;
    Square m_square;
};
