#define SDL_MAIN_HANDLED
#include "app/startup.h"

int main(int argc, char** argv) { return run_dusklet(argc, argv); }
