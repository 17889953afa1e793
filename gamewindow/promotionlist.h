#pragma once

#include <QListWidget>
#include <functional>

/// The promotion choice "Dama", "Torre", "Bispo", "Cavalo": hidden until a pawn of the
/// player's reaches the last rank. Moving through it says each piece's word clip; Enter or a
/// double click takes the selected piece, Esc takes the queen ("Dama"). A pawn cannot stay a pawn,
/// so the list does not offer it.
class PromotionList : public QListWidget {
    Q_OBJECT
public:
    explicit PromotionList(QWidget *parent = nullptr);

    /// Shows the list with the focus on its first item, whose clip is not played; a screen
    /// reader is told which item has the focus.
    void Open();
    /// Opens the list when it is not open yet and waits, handling the window's events,
    /// until the player chooses; returns the piece letter "q", "r", "b" or "n".
    char Ask();

    /// Plays one clip at once; the window connects it to the clip queue's SayNow.
    std::function<void(const QString &clip)> SayNow;

    /// The letter of the item in that row, "q" for a row outside the list.
    static char LetterOfRow(int row);

signals:
    /// The player has chosen; the list is hidden.
    void Chosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Choose(char letter);

    char m_chosen = 'q';
};
