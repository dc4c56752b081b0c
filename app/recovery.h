// Never lose a grid: while the grid has unsaved changes the editor keeps a
// recovery copy of it, with the names of the picture and the fadedata file,
// in its state folder ($XDG_STATE_HOME/dusklet, else ~/.local/state/dusklet).
//
// The copy is written at most about a second after a change (atomically,
// through a new file renamed over the old copy), and removed once the grid
// matches a saved or loaded file again and after a confirmed quit.  A start
// that finds a copy asks whether to restore it.  A copy that cannot be read,
// or is not one, is reported and renamed aside, never trusted.
//
// Each running editor holds a slot of its own (app/recovery_store.h), so that
// two editors never write one copy and a start never offers the copy of an
// editor that is still running.
#pragma once

// After the first screen: takes a slot and, when it holds a copy, asks whether to restore it.
// Without a usable state folder the editor runs without copies, saying so on the console.
void start_recovery();

// Blocks until an event is pending, the main loop's wait; meanwhile writes the recovery copy
// when one is due and removes it when the changes are saved.
void wait_for_event_keeping_recovery();

// After a confirmed quit: removes this editor's copy and gives its slot up.
void end_recovery();
