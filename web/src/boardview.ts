// The board as an ARIA grid of 64 cells with one tab stop: the game window's keys move the
// focus and ask about the position (boardkeys.ts), each cell is named in words ("peão
// branco em E2", "E3 vazia"), Space picks a piece up and drops it, Shift+Space or Escape
// puts it back. Rank 8 is the top row and up is towards rank 8, whatever
// side the player has, as on the desktop.
import type { Chess } from 'chess.js';
import { clipWords, sideClip, squareClips, squareInWords, Spoken } from './movewords';
import { letterOn, squareNumberOf } from './position';
import { rankOf } from './squares';
import { answerCommand, commandOf, screenCommands } from './boardkeys';

const glyphs: Record<string, string> = {
  K: '♔', Q: '♕', R: '♖', B: '♗', N: '♘', P: '♙', k: '♚', q: '♛', r: '♜', b: '♝', n: '♞', p: '♟',
};

/** What the board asks of its owner. */
export interface BoardOwner {
  /** Whether the player may move now, and a sentence saying why not. */
  mayMove(): Spoken | null;
  /** The player's side. */
  playerWhite(): boolean;
  /** The piece letter on a square, " " when empty. */
  letterOn(square: number): string;
  /** A move the player dropped; the owner checks and plays it. */
  dropped(from: number, to: number): void;
  /** Says a text in the live region; `clips` are the desktop's clips for it. */
  say(text: string, clips?: string): void;
  /** The cursor reached a square by the player's key; `clips` say it. */
  cursorMoved(clips: string): void;
  /** The game on the board, or null between games. */
  game(): Chess | null;
}

export class BoardView {
  private readonly cells: HTMLElement[] = [];
  private cursor = 53;
  private picked = 0;

  constructor(grid: HTMLElement, private readonly owner: BoardOwner) {
    grid.setAttribute('role', 'grid');
    grid.replaceChildren();
    const header = (role: string, text: string, extra = '') => {
      const cell = document.createElement('td');
      cell.setAttribute('role', role);
      cell.className = `cabecalho${extra}`;
      cell.textContent = text;
      return cell;
    };
    // Rank 1 is the grid's first row, drawn at the bottom by the style sheet: a screen reader
    // that counts rows ("linha 3") then counts ranks. Each row starts with its rank's header.
    for (let row = 7; row >= 0; --row) {
      const tr = document.createElement('tr');
      tr.setAttribute('role', 'row');
      tr.setAttribute('aria-label', `fileira ${8 - row}`);
      tr.append(header('rowheader', String(8 - row), ' coluna'));
      for (let column = 0; column < 8; ++column) {
        const square = row * 8 + column + 1;
        const td = document.createElement('td');
        td.setAttribute('role', 'gridcell');
        td.id = `casa-${square}`;
        td.className = (row + column) % 2 === 0 ? 'clara' : 'escura';
        td.tabIndex = -1;
        // A click is the cursor going there and Space pressed, for players who see the board.
        td.addEventListener('click', () => {
          this.moveTo(square, true);
          this.pickOrDrop();
        });
        tr.append(td);
        this.cells[square] = td;
      }
      grid.append(tr);
    }
    // The files' headers come after rank 8, so that the ranks keep their row numbers; the
    // style sheet draws them under rank 1.
    const files = document.createElement('tr');
    files.setAttribute('role', 'row');
    files.className = 'arquivos';
    files.setAttribute('aria-label', 'colunas');
    // The ranks' column is named for screen readers; the eye sees the numbers.
    const corner = header('columnheader', '', ' coluna');
    const cornerName = document.createElement('span');
    cornerName.className = 'escondido';
    cornerName.textContent = 'Fileira';
    corner.append(cornerName);
    files.append(corner, ...'ABCDEFGH'.split('').map((file) => header('columnheader', file)));
    grid.append(files);
    grid.addEventListener('keydown', (event) => this.onKey(event));
  }

  /** The square that has the tab stop. */
  get cursorSquare(): number {
    return this.cursor;
  }

  /** Redraws every cell from the position, keeping the cursor and the tab stop; the last move's squares are marked. */
  render(game: Chess): void {
    const last = game.history({ verbose: true }).at(-1);
    const lastSquares = last ? [squareNumberOf(last.from), squareNumberOf(last.to)] : [];
    for (let square = 1; square <= 64; ++square) {
      const letter = letterOn(game, square);
      const cell = this.cells[square];
      cell.setAttribute('aria-label', squareInWords(letter, square));
      cell.setAttribute('aria-selected', String(square === this.picked));
      cell.classList.toggle('ultimo', lastSquares.includes(square));
      // The glyph is for the eye; screen readers read the cell's name, which says the piece in
      // words (Orca reads a cell's text in preference to its name).
      const glyph = document.createElement('span');
      glyph.setAttribute('aria-hidden', 'true');
      glyph.textContent = glyphs[letter] ?? '';
      cell.replaceChildren(glyph);
      cell.tabIndex = square === this.cursor ? 0 : -1;
    }
    this.nameRows();
  }

  /** Puts the cursor on `square`; with `focus` the cell takes the focus (and is read). */
  moveTo(square: number, focus: boolean): void {
    this.cells[this.cursor].tabIndex = -1;
    this.cursor = square;
    const cell = this.cells[square];
    cell.tabIndex = 0;
    this.nameRows();
    if (focus) cell.focus();
  }

  /** The cursor goes to `square` as a player's key sends it there: focused (and read), its clips played. */
  goTo(square: number): void {
    this.moveTo(square, true);
    this.owner.cursorMoved(this.clipsHere());
  }

  /**
   * Names each row by its rank, and the cursor's row by the cursor's square. Named from its
   * cells, a row is read whole by a screen reader entering the board, and Orca reads the
   * entered row's name there rather than the focused cell's.
   */
  private nameRows(): void {
    for (let rank = 1; rank <= 8; ++rank) {
      const row = this.cells[(8 - rank) * 8 + 1].parentElement;
      const here = rankOf(this.cursor) === rank;
      row?.setAttribute('aria-label', here ? this.cells[this.cursor].getAttribute('aria-label') ?? '' : `fileira ${rank}`);
    }
  }

  /** The clips of the square under the cursor, as the desktop says it. */
  private clipsHere(): string {
    return squareClips(this.owner.letterOn(this.cursor), this.cursor);
  }

  /** Forgets a piece picked up (a move came in, or the game ended). */
  dropPick(): void {
    if (this.picked) this.cells[this.picked].setAttribute('aria-selected', 'false');
    this.picked = 0;
  }

  private onKey(event: KeyboardEvent): void {
    const command = commandOf(event);
    // The game's screen answers these wherever its focus is.
    if (!command || screenCommands.has(command)) return;
    event.preventDefault();
    if (command === 'PickOrDrop') return this.pickOrDrop();
    if (command === 'CancelPickUp') return this.cancelPickUp();
    const game = this.owner.game();
    const answer = game ? answerCommand(command, game, this.cursor) : null;
    if (!answer) return;
    // A key that finds the square the cursor is on says it again, as the focus would not.
    if (answer.moved && answer.cursor !== this.cursor) {
      this.moveTo(answer.cursor, true);
      this.owner.cursorMoved(this.clipsHere());
    } else if (answer.said) this.owner.say(answer.said.text, answer.said.clips);
  }

  /** Lets the piece picked up go, as Shift+Space does on the desktop. */
  private cancelPickUp(): void {
    if (!this.picked) return;
    this.dropPick();
    this.owner.say(`${clipWords('vocesoltou.wav')}. ${this.cells[this.cursor].getAttribute('aria-label')}`,
      `vocesoltou.wav ${this.clipsHere()}`);
  }

  private pickOrDrop(): void {
    const why = this.owner.mayMove();
    if (why) {
      this.owner.say(why.text, why.clips);
      return;
    }
    const label = this.cells[this.cursor].getAttribute('aria-label') ?? '';
    if (this.picked === 0) {
      const own = this.owner.letterOn(this.cursor);
      if (own === ' ' || (own === own.toUpperCase()) !== this.owner.playerWhite()) {
        const refusal = `naojogar.wav ${sideClip(this.owner.playerWhite())}`;
        this.owner.say(`${clipWords(refusal)}. ${label}`, refusal);
        return;
      }
      this.picked = this.cursor;
      this.cells[this.picked].setAttribute('aria-selected', 'true');
      this.owner.say(`${clipWords('vocepegou.wav')} ${label}`, `vocepegou.wav ${this.clipsHere()}`);
      return;
    }
    const from = this.picked;
    this.dropPick();
    if (from === this.cursor) {
      this.owner.say(`${clipWords('vocesoltou.wav')}. ${label}`, 'vocesoltou.wav');
      return;
    }
    this.owner.dropped(from, this.cursor);
  }
}
