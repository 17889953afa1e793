/*
 * Builds the full list of clip file names the programs can say, from fixed word lists and letter
 * tables, and separately the names of the built-in letter clips.
 */
#include "clipvocabulary.h"

namespace {

// Word clips, added last, 42 in all; names with accents are UTF-8 and are converted with fromUtf8.
const char *const kWordClips[] = {
    "branco.wav",
    "preto.wav",
    "de.wav",
    "até.wav",
    "da.wav",
    "do.wav",
    "tomou.wav",
    "roque.wav",
    "longroque.wav",
    "jogar.wav",
    "check.wav",
    "mate.wav",
    "deitou.wav",
    "inicio.wav",
    "vocebrancas.wav",
    "vocepretas.wav",
    "vocepegou.wav",
    "vocesoltou.wav",
    "naojogar.wav",
    "jogadailegal.wav",
    "finaltabuleiro.wav",
    "aguardejogo.wav",
    "aguardevez.wav",
    "irpara.wav",
    "textoon.wav",
    "textooff.wav",
    "dgtjogo.wav",
    "cair.wav",
    "semopo.wav",
    "empate.wav",
    "recebeconviteempate.wav",
    "promotion.wav",
    "waitpromo.wav",
    "promook.wav",
    "montartab.wav",
    "parabensaba.wav",
    "parabensven.wav",
    "relogio.wav",
    "ola.wav",
    "tchau.wav",
    "convite.wav",
    "convite2.wav",
};

const char *const kPieceWords[] = {"peão.wav",  "torre.wav", "cavalo.wav",
                                   "bispo.wav", "dama.wav",  "rei.wav"};

const QString kPieceLetters = QStringLiteral("ptcbdr");
const QString kColourLetters = QStringLiteral("bp");
const QString kFiles = QStringLiteral("ABCDEFGH");
const QString kDigits = QStringLiteral("0123456789");
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kWav = QStringLiteral(".wav");

} // namespace

QStringList ClipVocabulary() {
    QStringList names;
    // Each piece letter with each colour letter gives 12 names, from "pb.wav" to "rp.wav".
    for (QChar piece : kPieceLetters)
        for (QChar colour : kColourLetters)
            names << QString(piece) + colour + kWav;
    // Files A .. H with ranks 1 .. 8 give the 64 squares, "A1.wav" to "H8.wav".
    for (QChar file : kFiles)
        for (int rank = 1; rank <= 8; ++rank)
            names << file + QString::number(rank) + kWav;
    for (int rank = 1; rank <= 8; ++rank)
        names << QString::number(rank) + kWav;
    for (const char *word : kPieceWords)
        names << QString::fromUtf8(word);
    // The letter echo's clips start with a lower-case "l": 10 digits, then 26 letters in both
    // cases, "lA.wav" and "la.wav", then "lesp.wav".
    for (QChar digit : kDigits)
        names << QStringLiteral("l") + digit + kWav;
    for (QChar letter : kLetters)
        names << QStringLiteral("l") + letter + kWav
              << QStringLiteral("l") + letter.toLower() + kWav;
    names << QStringLiteral("lesp.wav");
    for (const char *word : kWordClips)
        names << QString::fromUtf8(word);
    // 12 + 64 + 8 + 6 + 10 + 52 + 1 + 42 gives 195 names, in the order added.
    return names;
}

// Built-in names use an upper-case "L" and no extension, unlike the clip names above: 10 + 26 + 1
// = 37.
QStringList LetterResourceNames() {
    QStringList names;
    for (QChar digit : kDigits)
        names << QStringLiteral("L") + digit;
    for (QChar letter : kLetters)
        names << QStringLiteral("L") + letter;
    names << QStringLiteral("LESP");
    return names;
}
