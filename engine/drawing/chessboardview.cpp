/*
 * Shows a rules board (TChessBrd) as a widget and registers itself as that board's view. The board
 * drives it through EraseSquare, DrawSquareNow, SlidePiece and RepaintBoard, which only mark
 * regions dirty; paintEvent then builds a BoardPainter over the stored geometry, appearance and
 * piece images and redraws in layers. Mouse events turn press, move and release into either a
 * corner resize, finished by the square rule in resizeEvent, or a drag that calls MakeMove when
 * DropAccepted allows it. For screen readers, square names are pushed only when they change, and
 * the cursor square is announced as focused through one queued call.
 */
#include "chessboardview.h"

#include "boardaccessible.h"
#include "boardpainter.h"
#include "chessbrd.h"
#include "droprule.h"
#include "slidepath.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

/// The corner that resizes the board reaches this far in from the lower right.
constexpr int ResizeCornerSize = 10;

} // namespace

ChessBoardView::ChessBoardView(TChessBrd &board, QWidget *parent, SlidePacer *pacer)
    : QWidget(parent), m_board(&board), m_pacer(pacer) {
    // With no pacer given, the view makes and owns a clock pacer; a pacer passed in is only
    // borrowed.
    if (!m_pacer) {
        m_ownPacer = std::make_unique<ClockSlidePacer>();
        m_pacer = m_ownPacer.get();
    }
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Also remembered as the cursor to return to after a drag or resize.
    setFocusPolicy(Qt::NoFocus);
    m_cursorBeforeSizing = cursor();
    // A function-local static runs once per process, so only the first view installs the
    // accessibility factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&BoardAccessible::Factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    RebuildPieces();
    resize(m_geometry.Side(), m_geometry.Side()); // 368: squares of 40, a border of 24
    // From here on, the board sends its drawing calls to this view.
    m_board->SetView(this);
}

ChessBoardView::~ChessBoardView() {
    // Detaches only if the board still points here, since another view may have taken the board
    // over.
    if (m_board->View() == this)
        m_board->SetView(nullptr);
}

void ChessBoardView::ShowBoard(TChessBrd &board) {
    // Showing the same board again changes nothing, so a drag in progress survives.
    if (&board == m_board)
        return;
    if (m_board->View() == this)
        m_board->SetView(nullptr);
    // A drag or a slide belongs to the board it began on.
    m_dragPending = false;
    m_drag.active = false;
    m_slide.active = false;
    m_board = &board;
    m_board->SetView(this);
    // RepaintBoard also clears the erased squares and sends the new board's square names to screen
    // readers.
    RepaintBoard();
}

// --- Size and appearance ------------------------------------------------------------------

void ChessBoardView::SetSizeOfSquare(int v) {
    // A minimum of 1 keeps the side from collapsing to just the two borders.
    m_geometry.SizeOfSquare = std::max(1, v);
    // Both sides change, so that the square rule keeps exactly this square size.
    resize(m_geometry.Side(), m_geometry.Side());
    update();
}

void ChessBoardView::SetSizeOfBorder(int v) {
    m_geometry.SizeOfBorder = std::max(0, v);
    resize(m_geometry.Side(), m_geometry.Side());
    update();
}

void ChessBoardView::SetWhiteOnTop(bool value) {
    m_geometry.WhiteOnTop = value;
    update();
}

void ChessBoardView::SetDisplayCoords(CoordSet sides) {
    // Masks out any bits other than the four sides.
    m_look.Coords = sides & (West | North | East | South);
    update();
}

void ChessBoardView::SetCoordFont(const QFont &font) {
    m_look.CoordFont = font;
    update();
}

void ChessBoardView::SetCoordColor(const QColor &colour) {
    m_look.CoordColor = colour;
    update();
}

void ChessBoardView::SetBorderColor(const QColor &colour) {
    m_look.BorderColor = colour;
    update();
}

void ChessBoardView::SetBorderBitmap(const QImage &bitmap) {
    m_look.BorderBitmap = bitmap;
    update();
}

void ChessBoardView::SetSquareColorLight(const QColor &colour) {
    m_look.SquareColorLight = colour;
    update();
}

void ChessBoardView::SetSquareColorDark(const QColor &colour) {
    m_look.SquareColorDark = colour;
    update();
}

void ChessBoardView::SetSquareLight(const QImage &bitmap) {
    m_look.SquareLight = bitmap;
    update();
}

void ChessBoardView::SetSquareDark(const QImage &bitmap) {
    m_look.SquareDark = bitmap;
    update();
}

void ChessBoardView::SetBoardLines(bool value) {
    m_look.BoardLines = value;
    update();
}

void ChessBoardView::SetLineStyle(const QPen &pen) {
    m_look.LineStyle = pen;
    update();
}

// --- Piece sets -----------------------------------------------------------------------------

void ChessBoardView::RebuildPieces() {
    // Uses the custom sheet only while it passes IsAcceptablePieceSet; otherwise it uses the
    // built-in set of m_standardSize.
    m_pieces.Cut(IsAcceptablePieceSet(m_customSet) ? m_customSet : LoadStandardSet(m_standardSize));
    update();
}

void ChessBoardView::SetStandardSize(StandardSet set) {
    m_standardSize = set;
    RebuildPieces();
}

bool ChessBoardView::SetCustomPieceSet(const QImage &sheet) {
    // A null sheet is stored as the clearing value. A non-null sheet that fails the check leaves
    // the current set in place.
    if (!sheet.isNull() && !IsAcceptablePieceSet(sheet))
        return false;
    m_customSet = sheet;
    RebuildPieces();
    return true;
}

// --- Animation --------------------------------------------------------------------------------

bool ChessBoardView::AnimateMoves() const {
    // The flag lives on the board, so changing the shown board changes the value read here.
    return m_board->AnimateMoves;
}

void ChessBoardView::SetAnimateMoves(bool value) {
    m_board->AnimateMoves = value;
}

QPoint ChessBoardView::PieceOffset() {
    // FitTo runs first so that DrawSize matches the current square size; this is why the method is
    // not const.
    m_pieces.FitTo(m_geometry.SizeOfSquare);
    const int d = BoardPainter::PieceOffset(m_geometry.SizeOfSquare, m_pieces.DrawSize());
    return {d, d};
}

QRect ChessBoardView::FloatingRect(const FloatingPiece &piece) const {
    // A side of at least 1 keeps the rectangle non-empty, so updates made from it still repaint.
    const int side = std::max(m_pieces.DrawSize(), 1);
    return {piece.cellOrigin, QSize(side, side)};
}

void ChessBoardView::MoveFloating(FloatingPiece &piece, QPoint cellOrigin, bool paintNow) {
    const QRect before = FloatingRect(piece);
    piece.cellOrigin = cellOrigin;
    // Repainting the union of the old and new spots wipes the previous image and draws the new one
    // in a single pass.
    const QRect touched = before.united(FloatingRect(piece));
    // A synchronous repaint only when visible; otherwise the update is queued for the event loop.
    if (paintNow && isVisible())
        repaint(touched);
    else
        update(touched);
}

void ChessBoardView::AnimateMove(Square oldSq, Square newSq, int delay) {
    if (!IsOnBoard(oldSq) || !IsOnBoard(newSq))
        return;
    // The letter is read from the origin, so the piece must still stand there when the slide
    // begins.
    const char letter = m_board->PieceAt(oldSq);
    const QPoint offset = PieceOffset();
    const QPoint start = SquareOrigin(oldSq) + offset;
    m_slide = {true, letter, start};
    // The pacer hears of the start, then waits after each shown step for the given delay.
    m_pacer->SlideStarts();
    // The window thread is blocked for the slide, so each step is painted at once.
    for (QPoint at :
         SlidePath(start, SquareOrigin(newSq) + offset, letter == 'N' || letter == 'n')) {
        MoveFloating(m_slide, at, true);
        m_pacer->StepShown(at, delay);
    }
    // Clearing active and updating the last spot repaints it without the floating image.
    m_slide.active = false;
    update(FloatingRect(m_slide));
}

// --- Resizing ---------------------------------------------------------------------------------

void ChessBoardView::SetResizable(bool value) {
    m_resizable = value;
    // Any resize in progress is dropped whenever the setting changes.
    m_resizing = false;
    // Without a button held, pointer moves are needed to show the sizing cursor.
    setMouseTracking(value);
}

void ChessBoardView::SetResizeMinSize(int v) {
    // Keeps min ≤ max: with a maximum of 1000, SetResizeMinSize(1200) stores 1000.
    m_resizeMinSize = std::min(v, m_resizeMaxSize);
}

void ChessBoardView::SetResizeMaxSize(int v) {
    m_resizeMaxSize = std::max(v, m_resizeMinSize);
}

bool ChessBoardView::InResizeCorner(QPoint at) const {
    // The bounds are inclusive; at width 368 the corner spans x from 358 to 368.
    return width() - ResizeCornerSize <= at.x() && at.x() <= width() &&
           height() - ResizeCornerSize <= at.y() && at.y() <= height();
}

void ChessBoardView::TrackResizeCorner(QPoint at, Qt::MouseButtons buttons) {
    // Saves the current cursor unless it is already the sizing cursor, so leaving the corner
    // restores the real one.
    if (cursor().shape() != Qt::SizeFDiagCursor)
        m_cursorBeforeSizing = cursor();
    if (InResizeCorner(at)) {
        setCursor(Qt::SizeFDiagCursor);
        // Resizing starts here only if the left button is already held as the pointer enters the
        // corner.
        m_resizing = buttons & Qt::LeftButton;
    } else if (!m_resizing) {
        // While a resize runs, the sizing cursor stays even after the pointer leaves the corner.
        setCursor(m_cursorBeforeSizing);
    }
}

void ChessBoardView::ApplySquareRule() {
    const SquareBoard board = SquareBoardFor(width(), height(), m_geometry.SizeOfBorder);
    m_geometry.SizeOfSquare = board.sizeOfSquare;
    // Resizing only on a mismatch ends the chain, because the resizeEvent this triggers finds the
    // size already right.
    if (size() != QSize(board.side, board.side))
        resize(board.side, board.side);
    // Tells layouts that sizeHint now follows the new square size.
    updateGeometry();
}

void ChessBoardView::resizeEvent(QResizeEvent *) {
    ApplySquareRule();
}

QSize ChessBoardView::sizeHint() const {
    return {m_geometry.Side(), m_geometry.Side()};
}

// --- Low-vision marks -------------------------------------------------------------------------

QRect ChessBoardView::SquareRect(Square sq) const {
    // None and other off-board values give an empty rectangle, so updating it repaints nothing.
    if (!IsOnBoard(sq))
        return {};
    return {SquareOrigin(sq), QSize(m_geometry.SizeOfSquare, m_geometry.SizeOfSquare)};
}

void ChessBoardView::SetCursorSquare(Square sq) {
    PlaceCursorQuietly(sq);
    // The flag is set before queuing so that the queued AnnounceCursorFocus sees it.
    m_cursorToBeRead = true;
    QueueCursorFocus();
}

void ChessBoardView::WithdrawCursorReading() {
    // Only the cursor's request is dropped; m_focusArrived stays, so a pending focus announcement
    // still goes out.
    m_cursorToBeRead = false;
}

void ChessBoardView::PlaceCursorQuietly(Square sq) {
    // The old square is repainted to remove its frame and the new one to draw it; an off-board
    // value becomes None.
    update(SquareRect(m_cursorSquare));
    m_cursorSquare = IsOnBoard(sq) ? sq : None;
    update(SquareRect(m_cursorSquare));
}

void ChessBoardView::SetLastMove(Square from, Square to) {
    // Old squares lose their tint and the new ones gain it. None entries give empty rectangles and
    // repaint nothing.
    for (Square sq : {m_lastMoveFrom, m_lastMoveTo})
        update(SquareRect(sq));
    m_lastMoveFrom = IsOnBoard(from) ? from : None;
    m_lastMoveTo = IsOnBoard(to) ? to : None;
    for (Square sq : {m_lastMoveFrom, m_lastMoveTo})
        update(SquareRect(sq));
}

// --- Screen readers ----------------------------------------------------------------------------

void ChessBoardView::SetSquareDescriber(std::function<QString(Square)> describe) {
    m_describeSquare = std::move(describe);
    RefreshSquareTexts();
}

QString ChessBoardView::SquareText(Square sq) const {
    if (!IsOnBoard(sq))
        return {};
    // A describer, once set, names every on-board square.
    if (m_describeSquare)
        return m_describeSquare(sq);
    // The default name comes from index = sq − 1: the file is index % 8 and the rank is 8 − index
    // / 8. For sq = 13, index 12 gives "e7". The name does not depend on WhiteOnTop.
    const int index = sq - 1;
    return QString(QChar('a' + index % 8)) + QChar('8' - index / 8);
}

void ChessBoardView::RefreshSquareTexts() {
    for (int sq = A8; sq <= H1; ++sq) {
        QString text = SquareText(static_cast<Square>(sq));
        // Only changed names raise an event. The stored names start empty, so the first refresh
        // reports every square that has a non-empty name.
        if (text == m_toldSquareTexts[sq])
            continue;
        m_toldSquareTexts[sq] = std::move(text);
        QAccessibleEvent event(this, QAccessible::NameChanged);
        // Accessible child indices are square values minus 1.
        event.setChild(sq - 1);
        QAccessible::updateAccessibility(&event);
    }
}

void ChessBoardView::QueueCursorFocus() {
    // Many requests made before control returns to the event loop collapse into one announcement,
    // so only the final cursor square is read.
    if (m_cursorFocusQueued)
        return;
    m_cursorFocusQueued = true;
    QMetaObject::invokeMethod(this, &ChessBoardView::AnnounceCursorFocus, Qt::QueuedConnection);
}

void ChessBoardView::AnnounceCursorFocus() {
    m_cursorFocusQueued = false;
    const bool wanted = m_cursorToBeRead || m_focusArrived;
    // Both reasons are cleared before the checks, so an announcement that is skipped is not
    // carried over to a later call.
    m_cursorToBeRead = m_focusArrived = false;
    if (!wanted || !hasFocus() || m_cursorSquare == None)
        return;
    // Names are brought up to date first, so the reader speaks the square's current name.
    RefreshSquareTexts();
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(m_cursorSquare - 1);
    QAccessible::updateAccessibility(&event);
}

void ChessBoardView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Qt tells screen readers that the board itself has the focus right after this handler;
    // the square comes after that, so that the reader lands on it.
    m_focusArrived = true;
    QueueCursorFocus();
}

// --- The rules board's calls ------------------------------------------------------------------

void ChessBoardView::EraseSquare(Square sq) {
    if (!IsOnBoard(sq))
        return;
    // The piece on this square is skipped by paintEvent until DrawSquareNow or RepaintBoard clears
    // the mark.
    m_erased.set(sq);
    update(SquareRect(sq));
}

void ChessBoardView::DrawSquareNow(Square sq) {
    if (!IsOnBoard(sq))
        return;
    m_erased.reset(sq);
    update(SquareRect(sq));
    // The piece shown may differ now, so the square's spoken name is refreshed too.
    RefreshSquareTexts();
}

void ChessBoardView::SlidePiece(Square from, Square to) {
    AnimateMove(from, to, m_animationDelay);
}

void ChessBoardView::RepaintBoard() {
    // Every erased mark is cleared in one step.
    m_erased.reset();
    update();
    RefreshSquareTexts();
}

// --- Painting ---------------------------------------------------------------------------------

void ChessBoardView::paintEvent(QPaintEvent *event) {
    // Paints that only move a floating piece are not paints of the board as such.
    if (!m_slide.active && !m_drag.active && m_board->OnPaint)
        m_board->OnPaint(m_board);
    // Only the first paint of this view starts the board thinking; boards shown later are not
    // started here.
    if (!m_painted) {
        m_painted = true;
        m_board->StartThinking();
    }

    // Images are fitted before painting, so a square size changed by resizing takes effect in this
    // paint.
    m_pieces.FitTo(m_geometry.SizeOfSquare);
    QPainter painter(this);
    BoardPainter draw(painter, m_look, m_geometry, m_pieces);
    draw.DrawBorder(width(), height());
    draw.DrawSquares();
    // The tint is drawn over the squares but under the grid lines, the pieces and the cursor
    // frame.
    draw.DrawLastMoveMark(m_lastMoveFrom);
    draw.DrawLastMoveMark(m_lastMoveTo);
    draw.DrawBoardLines();
    for (int sq = A8; sq <= H1; ++sq) {
        const bool lifted = m_drag.active && sq == m_board->DragFromSq;
        // A piece is skipped when its square is erased, when it is the lifted drag origin, or when
        // it lies outside the area being repainted.
        if (!m_erased.test(sq) && !lifted && event->rect().intersects(SquareRect(Square(sq))))
            draw.DrawPiece(static_cast<Square>(sq), m_board->PieceAt(sq));
    }
    draw.DrawCursorMark(m_cursorSquare);
    // The drag image is drawn last, so it lies above a slide.
    for (const FloatingPiece *piece : {&m_slide, &m_drag})
        if (piece->active)
            draw.DrawPieceAt(piece->cellOrigin, piece->letter);
}

// --- Mouse --------------------------------------------------------------------------------------

void ChessBoardView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The resize corner wins over any piece under it.
    if (m_resizable && InResizeCorner(at)) {
        m_resizing = true;
        return;
    }
    const Square sq = SquareFromPoint(at.x(), at.y());
    // A space means an empty square. The drag only becomes active on the first move with the
    // button held.
    if (sq != None && m_board->PieceAt(sq) != ' ') {
        m_board->DragFromSq = sq;
        m_dragPending = true;
    }
}

void ChessBoardView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (m_resizing && (event->buttons() & Qt::LeftButton)) {
        // The pointer position is turned into a width within the minimum and maximum sizes.
        const int size = ResizeTarget(at.x(), at.y(), m_resizeMinSize, m_resizeMaxSize);
        // Only the width changes; the square rule then sizes the board from the mean.
        if (size != width())
            resize(size, height());
        return;
    }
    if (m_dragPending && (event->buttons() & Qt::LeftButton)) {
        DragTo(at);
        return;
    }
    // Mouse tracking, switched on by SetResizable, brings these moves even with no button held.
    if (m_resizable)
        TrackResizeCorner(at, event->buttons());
}

void ChessBoardView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_resizing) {
        m_resizing = false;
        return;
    }
    // A press and release without movement never started a drag, so it only clears the pending
    // flag.
    if (m_drag.active)
        EndDrag(at);
    m_dragPending = false;
}

bool ChessBoardView::AcceptsDropAt(QPoint at) const {
    const Square origin = m_board->DragFromSq;
    const Square over = SquareFromPoint(at.x(), at.y());
    // The drop rule weighs whether the board is thinking, the origin, the square under the pointer
    // and the legality of that move.
    return DropAccepted(m_board->Thinking(), origin, over, m_board->IsLegalMove(origin, over));
}

void ChessBoardView::DragTo(QPoint at) {
    const int half = m_geometry.SizeOfSquare / 2;
    // The image's centre sits under the pointer.
    const QPoint cellOrigin = at - QPoint(half, half) + PieceOffset();
    // On the first move, the floating image takes the origin's letter and the origin is repainted
    // without its piece.
    if (!m_drag.active) {
        m_drag = {true, m_board->PieceAt(m_board->DragFromSq), cellOrigin};
        update(SquareRect(m_board->DragFromSq));
    }
    MoveFloating(m_drag, cellOrigin, false);
    // The cursor shows whether a drop at this point would be accepted.
    setCursor(AcceptsDropAt(at) ? Qt::ClosedHandCursor : Qt::ForbiddenCursor);
}

void ChessBoardView::EndDrag(QPoint at) {
    // Acceptance is decided before the floating image is cleared.
    const bool accepted = AcceptsDropAt(at);
    m_drag.active = false;
    update(FloatingRect(m_drag));
    setCursor(m_cursorBeforeSizing);
    const Square origin = m_board->DragFromSq;
    // The piece shows again on its origin whether it stays there or is about to move.
    update(SquareRect(origin));
    if (!accepted) {
        // A refused drop leaves DragFromSq set and calls OnIllegalMove when one is assigned.
        if (m_board->OnIllegalMove)
            m_board->OnIllegalMove(m_board, origin);
        return;
    }
    const Square over = SquareFromPoint(at.x(), at.y());
    // DragToSq is set even for a drop back on the origin, which makes no move.
    m_board->DragToSq = over;
    if (over == origin)
        return;
    m_board->MakeMove(origin, over);
    // The dropped move has been carried out without a slide; later moves on the same
    // squares (another game, the same line again) slide as usual.
    m_board->DragFromSq = None;
    m_board->DragToSq = None;
}
