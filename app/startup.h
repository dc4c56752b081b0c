// The program from start to end: banner, argument check, video set-up, the
// picture and grid named on the command line, the offer of a recovery copy
// left by a run that did not end by quitting, the main loop and shutdown.
#pragma once

// Runs the editor with the command line; returns the exit status
// (0 after a normal quit, 1 after the usage error). A fatal error ends the process with 1.
int run_dusklet(int argc, char** argv);
