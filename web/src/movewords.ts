// What the page says for a move and for a square: the desktop's clip sequences, turned into
// the words the clips say (tools/clipgen/cliptable.tsv, the table the clips are made from),
// with squares written as the screen reader reads them best ("E2").
import clipTable from '../../tools/clipgen/cliptable.tsv';
import { squareName } from './squares';

const wordsOfClip = new Map<string, string>();
for (const line of clipTable.split('\n')) {
  const [clip, words] = line.split('\t');
  if (!clip || clip.startsWith('#') || words === undefined) continue;
  // A sound made by a synthesiser says nothing.
  wordsOfClip.set(clip, words.startsWith('sox:') ? '' : words.trim());
}

interface PieceNames {
  word: string;
  clipLetter: string;
  feminine: boolean;
}
const pieces: Record<string, PieceNames> = {
  p: { word: 'peão', clipLetter: 'p', feminine: false },
  r: { word: 'torre', clipLetter: 't', feminine: true },
  n: { word: 'cavalo', clipLetter: 'c', feminine: false },
  b: { word: 'bispo', clipLetter: 'b', feminine: false },
  q: { word: 'dama', clipLetter: 'd', feminine: true },
  k: { word: 'rei', clipLetter: 'r', feminine: false },
};

/** A piece letter ("PNBRQK" white, "pnbrqk" black) is white when upper case. */
export const isWhiteLetter = (letter: string): boolean => letter !== letter.toLowerCase();

const namesOf = (letter: string): PieceNames | undefined => pieces[letter.toLowerCase()];

/** A piece's name in words, of either colour: "dama", "cavalo"; empty for another letter. */
export const pieceWord = (letter: string): string => (letter.length === 1 ? namesOf(letter)?.word ?? '' : '');
const squareClip = (square: number): string => `${squareName(square)}.wav`;

/** The clip of a piece with its colour: "pb.wav", "tp.wav". */
function pieceColourClip(letter: string): string {
  return `${namesOf(letter)?.clipLetter ?? ''}${isWhiteLetter(letter) ? 'b' : 'p'}.wav`;
}

/**
 * A move's clips as the desktop says it with both squares, without the opening "jogar.wav":
 * "pb.wav de.wav E2.wav até.wav E4.wav". `moved` is the piece now on `to` (a promoting pawn is
 * still a pawn), `captured` what stood there (blank for none, and for en passant). A king
 * moving e1-g1, e1-c1, e8-g8 or e8-c8 without a capture is castling.
 */
export function moveClips(moved: string, captured: string, from: number, to: number): string {
  const white = isWhiteLetter(moved);
  const own = pieceColourClip(moved);
  if (captured !== ' ' && captured !== '')
    return `${own} tomou.wav ${namesOf(captured)?.clipLetter ?? ''}${white ? 'p' : 'b'}.wav ${squareClip(to)}`;
  if (moved.toLowerCase() === 'k') {
    const castling: Record<string, string> = {
      E1G1: 'roque.wav branco.wav', E8G8: 'roque.wav preto.wav',
      E1C1: 'longroque.wav branco.wav', E8C8: 'longroque.wav preto.wav',
    };
    const clips = castling[squareName(from) + squareName(to)];
    if (clips) return clips;
  }
  return `${own} de.wav ${squareClip(from)} até.wav ${squareClip(to)}`;
}

/** The words a clip sequence says; a square clip is its name ("E4"). */
export function clipWords(clips: string): string {
  return clips
    .split(' ')
    .filter((clip) => clip !== '')
    .map((clip) => (/^[A-H][1-8]\.wav$/.test(clip) ? clip.slice(0, 2) : wordsOfClip.get(clip) ?? ''))
    .filter((words) => words !== '')
    .join(' ');
}

/** A sentence as it is said: its words, and the desktop's clips when it has them. */
export interface Spoken {
  text: string;
  clips?: string;
}

/** The clip saying which pieces the player has: "vocebrancas.wav" or "vocepretas.wav". */
export const sideClip = (playerWhite: boolean): string => (playerWhite ? 'vocebrancas.wav' : 'vocepretas.wav');

/** A clip sequence as a sentence: the words the clips say. */
export const spokenClips = (clips: string): Spoken => ({ text: clipWords(clips), clips });

/**
 * Says a clip sequence: its words, then `after` (words no clip says), and the clips for the
 * players who chose the recorded voice.
 */
export function sayClips(say: (text: string, clips?: string) => void, clips: string, after = ''): void {
  say(after ? `${clipWords(clips)}. ${after}` : clipWords(clips), clips);
}

/** What follows a move that gives check or mate, as the desktop says it: a mate is a check too. */
export function afterMoveClips(check: boolean, mate: boolean): string {
  return mate ? 'check.wav mate.wav deitou.wav' : check ? 'check.wav' : '';
}

/** A whole move announcement's clips, as the desktop plays them: "jogar.wav pb.wav de.wav E2.wav até.wav E4.wav". */
export function moveAnnouncementClips(moved: string, captured: string, from: number, to: number,
                                      check: boolean, mate: boolean): string {
  return `jogar.wav ${moveClips(moved, captured, from, to)} ${afterMoveClips(check, mate)}`.trim();
}

/** A whole move announcement in words, as the desktop says it: "jogada peão branco de E2 até E4". */
export function moveAnnouncement(moved: string, captured: string, from: number, to: number,
                                 check: boolean, mate: boolean): string {
  return clipWords(moveAnnouncementClips(moved, captured, from, to, check, mate));
}

/**
 * The clips the desktop plays for the square under the cursor: the piece with its colour and
 * the square ("pb.wav E2.wav"), or the empty square and its colour ("E3.wav preto.wav").
 */
export function squareClips(piece: string, square: number): string {
  if (namesOf(piece) && piece.length === 1) return `${pieceColourClip(piece)} ${squareClip(square)}`;
  const light = (Math.floor((square - 1) / 8) + ((square - 1) % 8)) % 2 === 0;
  return `${squareClip(square)} ${light ? 'branco.wav' : 'preto.wav'}`;
}

/** A piece on its square as the desktop names the pieces reaching a square: "cavalo.wav preto.wav F6.wav". */
export function pieceWithColourClips(piece: string, square: number): string {
  // Rook and queen are feminine words, which "branco" and "preto" would miscall: their clip
  // with their colour names them ("db.wav" says "dama branca").
  if (namesOf(piece)?.feminine) return `${pieceColourClip(piece)} ${squareClip(square)}`;
  return `${namesOf(piece)?.word ?? ''}.wav ${isWhiteLetter(piece) ? 'branco.wav' : 'preto.wav'} ${squareClip(square)}`;
}

/** A square in words: "peão branco em E2", "torre preta em A8", "E3 vazia". */
export function squareInWords(piece: string, square: number): string {
  const names = namesOf(piece);
  if (!names || piece.length !== 1) return `${squareName(square)} vazia`;
  const colour = isWhiteLetter(piece) ? (names.feminine ? 'branca' : 'branco')
                                      : (names.feminine ? 'preta' : 'preto');
  return `${names.word} ${colour} em ${squareName(square)}`;
}
