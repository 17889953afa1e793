/*
 * Reads the first game of a PGN text into a PgnGame. ParsePgn refuses bytes that no text file
 * holds, turns the rest into UTF-8 and hands it to a PgnScanner. The scanner reads the tag pairs,
 * sets its own board from the FEN tag, then replays each SAN move on that board, so every move is
 * checked and stored as a BoardMove. Comments, variations and annotations are skipped, except that
 * emt and clk times in a comment are attached to the move before it. Each failure stores one
 * Portuguese message in m_error, which ReadGame copies to *error.
 */
#include "pgnreader.h"

#include "fen.h"

#include <QFile>
#include <QString>
#include <cctype>
#include <cstdio>

namespace {

/// Ends the game's moves: a result token.
bool IsResult(const std::string &token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

/// Text bytes that no PGN file holds: NUL and the control characters other than blanks.
bool LooksBinary(const QByteArray &text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 128 and above pass, since UTF-8 and Latin-1 text both use them; only the low
        // control range is refused.
        if (u < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v')
            return true;
    }
    return false;
}

/// The text as UTF-8: kept when it is valid UTF-8, else read as Latin-1.
std::string AsUtf8(const QByteArray &text) {
    // QString::fromUtf8 puts U+FFFD in place of each invalid sequence, which is taken as the sign
    // of Latin-1 bytes. Latin-1 maps every byte to a character, so that second reading cannot
    // fail.
    QString decoded = QString::fromUtf8(text);
    if (decoded.contains(QChar::ReplacementCharacter))
        decoded = QString::fromLatin1(text);
    // A leading byte order mark would otherwise become part of the first tag or token.
    if (decoded.startsWith(QChar::ByteOrderMark))
        decoded.remove(0, 1);
    return decoded.toStdString();
}

/// The time of an "[%emt H:MM:SS(.fff)]" or "[%clk H:MM:SS(.fff)]" command (`command` is
/// "emt" or "clk") inside a comment; any blank, a line end too, may follow the command's
/// name, as other programs wrap comments.
std::optional<long long> TimeCommandIn(const std::string &comment, const std::string &command) {
    const std::string name = "[%" + command;
    const std::size_t at = comment.find(name);
    // Requiring a blank right after the name keeps a longer command that begins the same way from
    // matching. Only the first occurrence in the comment is examined.
    if (at == std::string::npos || at + name.size() >= comment.size() ||
        !std::isspace(static_cast<unsigned char>(comment[at + name.size()])))
        return std::nullopt;
    unsigned hours = 0, minutes = 0, seconds = 0;
    char fraction[4] = "";
    // In the format, "%%" matches the '%' itself and the blank matches any run of whitespace, a
    // line end included. The fraction is taken as at most three digits.
    const std::string format = "[%%" + command + " %3u:%2u:%2u.%3[0-9]";
    const int fields =
        std::sscanf(comment.c_str() + at, format.c_str(), &hours, &minutes, &seconds, fraction);
    if (fields < 3)
        return std::nullopt;
    // The fraction is padded with zeros on the right, so "[%clk 1:02:03.5]" gives ((1 × 60 + 2) ×
    // 60 + 3) × 1000 + 500 = 3723500. Without a fraction the text stays empty and pads to 0.
    std::string millis = fraction;
    millis.resize(3, '0');
    return ((hours * 60LL + minutes) * 60 + seconds) * 1000 + std::stoll(millis);
}

/// Walks the text of one game, keeping track of lines for the messages.
class PgnScanner {
public:
    explicit PgnScanner(std::string text) : m_text(std::move(text)) {}

    std::optional<PgnGame> ReadGame(bool truncated, std::string *error);

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Peek and Advance require !AtEnd(). Every step forward goes through Advance so that m_line
    // counts the newlines passed.
    char Peek() const { return m_text[m_pos]; }
    void Advance() {
        if (m_text[m_pos++] == '\n')
            ++m_line;
    }
    void SkipBlanks();
    void SkipLine();
    bool Fail(const std::string &message);
    bool ReadTag(PgnGame &game);
    bool ReadComment(std::string &comment);
    bool SkipVariation();
    std::string ReadToken();
    bool StartBoard(PgnGame &game);
    bool ReadMovetext(PgnGame &game);

    std::string m_text;
    std::size_t m_pos = 0;
    // The 1-based line of m_pos, used only in messages.
    int m_line = 1;
    std::string m_error;
    // The position the movetext is replayed on, so each SAN token is resolved in the position it
    // was played from.
    TChessBrd m_board;
};

bool PgnScanner::Fail(const std::string &message) {
    m_error = message;
    return false;
}

void PgnScanner::SkipBlanks() {
    while (!AtEnd()) {
        if (std::isspace(static_cast<unsigned char>(Peek())))
            Advance();
        else if (Peek() == '%' && (m_pos == 0 || m_text[m_pos - 1] == '\n'))
            SkipLine(); // escape line for other programs
        else
            return;
    }
}

void PgnScanner::SkipLine() {
    while (!AtEnd() && Peek() != '\n')
        Advance();
}

bool PgnScanner::ReadTag(PgnGame &game) {
    // Kept so that the message names the line where the tag began, not where reading stopped.
    const int line = m_line;
    auto bad = [&] { return Fail("etiqueta inválida na linha " + std::to_string(line)); };
    Advance(); // '['
    SkipBlanks();
    std::string name;
    while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
        name += Peek();
        Advance();
    }
    SkipBlanks();
    if (name.empty() || AtEnd() || Peek() != '"')
        return bad();
    Advance();
    std::string value;
    while (!AtEnd() && Peek() != '"' && Peek() != '\n') {
        if (Peek() == '\\')
            Advance();
        if (AtEnd())
            break;
        value += Peek();
        Advance();
    }
    if (AtEnd() || Peek() != '"')
        return bad();
    Advance();
    SkipBlanks();
    if (AtEnd() || Peek() != ']')
        return bad();
    Advance();
    // Tags are appended in file order and duplicates are all kept; PgnGame::Tag returns the first
    // of them.
    game.tags.emplace_back(name, value);
    return true;
}

// Braces do not nest: the first '}' ends the comment. The text is appended to comment, so callers
// pass an empty string.
bool PgnScanner::ReadComment(std::string &comment) {
    const int line = m_line;
    Advance(); // '{'
    while (!AtEnd() && Peek() != '}') {
        comment += Peek();
        Advance();
    }
    if (AtEnd())
        return Fail("comentário sem fim aberto na linha " + std::to_string(line));
    Advance();
    return true;
}

// Called at a '(', so the first character raises depth to 1 and the matching ')' brings it back to
// 0. Comments are read whole and ';' drops the rest of its line, so parentheses inside them are
// not counted.
bool PgnScanner::SkipVariation() {
    const int line = m_line;
    int depth = 0;
    while (!AtEnd()) {
        const char c = Peek();
        if (c == '{') {
            std::string ignored;
            if (!ReadComment(ignored))
                return false;
            continue;
        }
        Advance();
        if (c == ';')
            SkipLine();
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return true;
    }
    return Fail("variação sem fim aberta na linha " + std::to_string(line));
}

// A token ends at a blank or at any of {}()[];. ReadMovetext calls this only at a character that
// is none of these, so the token is never empty. "1...e5" keeps all three dots and breaks before
// the 'e'.
std::string PgnScanner::ReadToken() {
    std::string token;
    while (!AtEnd() && !std::isspace(static_cast<unsigned char>(Peek())) &&
           std::string_view("{}()[];").find(Peek()) == std::string_view::npos) {
        token += Peek();
        Advance();
        // "1.e4": the move number ends at its dots.
        if (token.back() == '.' && !AtEnd() && Peek() != '.')
            break;
    }
    return token;
}

bool PgnScanner::StartBoard(PgnGame &game) {
    // Only the FEN tag is consulted; without it, m_board keeps the state it was constructed with.
    // The history is cleared in both cases.
    const std::string fen = game.Tag("FEN");
    if (!fen.empty()) {
        std::string fenError;
        const std::optional<BoardState> start = ParseFen(fen, &fenError);
        if (!start)
            return Fail("etiqueta FEN inválida (" + fenError + ")");
        game.start = *start;
        m_board.SetState(*start);
    }
    m_board.ClearHistory();
    return true;
}

bool PgnScanner::ReadMovetext(PgnGame &game) {
    while (true) {
        SkipBlanks();
        // A game that ends without a result token keeps the result "*".
        if (AtEnd() || Peek() == '[')
            return true; // the next game begins, or a file cut short ends this one
        const char c = Peek();
        if (c == '{') {
            std::string comment;
            if (!ReadComment(comment))
                return false;
            // Times go to the move just stored, so a comment before the first move gives none. A
            // later comment with the same command replaces the earlier value.
            if (const auto millis = TimeCommandIn(comment, "emt"); millis && !game.moves.empty())
                game.moves.back().millis = *millis;
            if (const auto clock = TimeCommandIn(comment, "clk"); clock && !game.moves.empty())
                game.moves.back().clockMs = *clock;
        } else if (c == ';') {
            SkipLine();
        } else if (c == '(') {
            if (!SkipVariation())
                return false;
        } else if (c == ')' || c == '}' || c == ']') {
            // Braces and parentheses that open are consumed whole by the branches above, so any
            // closer reached here has no opener.
            return Fail(std::string("\"") + c + "\" fora de lugar na linha " +
                        std::to_string(m_line));
        } else {
            const std::string token = ReadToken();
            // Results are tested before the digit check below, because "1-0", "0-1" and "1/2-1/2"
            // begin with a digit and would otherwise be skipped as move numbers.
            if (IsResult(token)) {
                game.result = token;
                return true;
            }
            // find_first_not_of gives npos for a token made only of '!' and '?', such as "!?".
            if (token.front() == '$' || std::isdigit(static_cast<unsigned char>(token.front())) ||
                token.find_first_not_of("!?") == std::string::npos)
                continue; // NAG, move number or a lone annotation glyph
            const int number = m_board.CurrentMove();
            const char *side = m_board.WhiteToMove() ? "das brancas" : "das pretas";
            // A fifth repetition or the seventy-five moves end the game: no move can follow.
            // (Files often play on in a dead position, and they are read as they stand.)
            const DrawReason ended = m_board.GameDrawReason();
            if (ended == DrawReason::FivefoldRepetition || ended == DrawReason::SeventyFiveMoves)
                return Fail("lance " + std::to_string(number) + " " + side +
                            ": a partida já terminou empatada (linha " + std::to_string(m_line) +
                            ")");
            std::string sanError;
            const std::optional<BoardMove> move = ParseSan(m_board, token, &sanError);
            // A move is stored only after PlayBoardMove accepts it, so m_board stands at the
            // position after the last stored move.
            if (!move || !PlayBoardMove(m_board, *move))
                return Fail("lance " + std::to_string(number) + " " + side + ": " + sanError +
                            " (linha " + std::to_string(m_line) + ")");
            game.moves.push_back({*move, std::nullopt, std::nullopt});
            // The limit counts plies, while the message gives full moves as MaxPgnPlies / 2.
            if (game.moves.size() > MaxPgnPlies)
                return Fail("a partida tem mais de " + std::to_string(MaxPgnPlies / 2) + " lances");
        }
    }
}

// Only the first game is read: ReadMovetext stops at the '[' that opens the next one, and the rest
// of the text is left unread.
std::optional<PgnGame> PgnScanner::ReadGame(bool truncated, std::string *error) {
    PgnGame game;
    auto failed = [&]() -> std::optional<PgnGame> {
        if (error)
            *error = m_error;
        return std::nullopt;
    };
    SkipBlanks();
    while (!AtEnd() && Peek() == '[') {
        if (!ReadTag(game))
            return failed();
        SkipBlanks();
    }
    // A text of only blanks and escape lines holds no game. Tags with no movetext still give a
    // game without moves.
    if (AtEnd() && game.tags.empty()) {
        Fail("o arquivo não contém nenhuma partida");
        return failed();
    }
    if (!StartBoard(game) || !ReadMovetext(game))
        return failed();
    // When the file was cut short, a game that runs to the end of the bytes read may go on beyond
    // them, so it is refused rather than returned incomplete.
    if (truncated && AtEnd()) {
        Fail("o arquivo é grande demais e sua primeira partida não termina nele");
        return failed();
    }
    return game;
}

} // namespace

std::optional<PgnGame> ParsePgn(const QByteArray &text, std::string *error, bool truncated) {
    // Checked on the raw bytes before decoding, because the Latin-1 fallback would accept any
    // byte.
    if (LooksBinary(text)) {
        if (error)
            *error = "o arquivo não é um PGN: contém dados binários";
        return std::nullopt;
    }
    PgnScanner scanner(AsUtf8(text));
    return scanner.ReadGame(truncated, error);
}

std::optional<PgnGame> ReadPgnFile(const QString &fileName, std::string *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "não foi possível ler o arquivo: " + file.errorString().toStdString();
        return std::nullopt;
    }
    // At most MaxPgnFileSize bytes are read. atEnd() is false when more bytes remain, which
    // ParsePgn treats as a file cut short.
    const QByteArray text = file.read(MaxPgnFileSize);
    return ParsePgn(text, error, !file.atEnd());
}
