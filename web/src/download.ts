// A text the page made or fetched, handed to the browser as a file in its downloads folder:
// the save dialog is not seen, so the words say where it went.

/** Saves `text` as the file `name` (PGN); returns the words that say where it went. */
export function downloadPgn(doc: Document, name: string, text: string): string {
  const link = Object.assign(doc.createElement('a'), {
    href: URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' })), download: name,
  });
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  return `no arquivo ${name}, na pasta de downloads do navegador.`;
}
