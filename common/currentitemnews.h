#pragma once

class QListWidget;

/// Tells a screen reader which item of a focused list is current. A list that takes the
/// focus with an item already current names only itself; the reader learns of the item
/// only when it changes.
void AnnounceCurrentItem(QListWidget *list);

/// Makes `list` tell a screen reader its current item each time it takes the focus, once the
/// reader has heard the list's own name.
void AnnounceCurrentItemOnFocus(QListWidget *list);
