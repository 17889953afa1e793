/** Replaces the loading text with the login form. */
export function startPage(doc: Document): void {
  doc.getElementById('carregando')?.remove();
}
