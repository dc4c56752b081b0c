// The window, its renderer and every texture: made once by init_video at
// start-up, destroyed by close_video at shutdown.  Between operations the
// render target is always screen_texture at render scale 1; whoever draws
// elsewhere switches back before returning.
//
// The window opens at the screen's 680x500 and can be resized, maximized and
// put in full screen.  It shows the screen at the largest whole scale that
// fits, centred on black, with nearest-neighbour pixels.  Mouse events are
// turned into screen coordinates as they enter the event queue, so everything
// that reads them works on the 680x500 screen whatever the window's size.
// Whoever reads events shows the screen again when the window's size changes
// (window_size_changed): the main loop, and the waits for a key.
#pragma once

#include <SDL.h>

inline constexpr int window_width = 680;
inline constexpr int window_height = 500;

extern SDL_Window* main_window;
extern SDL_Renderer* renderer;

// Render targets, ARGB8888.
extern SDL_Texture* background_texture;  // 320x200, the picture at C64 size
extern SDL_Texture* grid_texture;        // 640x400, the picture doubled with grid dots
extern SDL_Texture* cell_texture;        // 16x16, scratch for one cell marker
extern SDL_Texture* screen_texture;      // 680x500, the composed main screen

// Made from the built-in pictures; drawn blended by their alpha.
extern SDL_Texture* font_texture;        // 546x8
extern SDL_Texture* logo_texture;        // 634x78
extern SDL_Texture* help_texture;        // 176x164
extern SDL_Texture* monitor_texture;     // 429x400
extern SDL_Texture* reflection_texture;  // 140x86

// Creates the window with its icon, the renderer and all textures, and makes screen_texture
// the render target. The window stays hidden until show_main_window. Ends the process through a
// fatal error when any of them cannot be made.
void init_video();

// Shows the window with what screen_texture holds: called once the first screen is composed,
// so that the window never shows anything else.
void show_main_window();

// Destroys the textures and the renderer and shuts SDL and SDL2_image down.
void close_video();

// Copies screen_texture to the window at the current fit and presents it; returns with
// screen_texture as the render target.
void present_screen_texture();

// Puts the window in the desktop's full screen, or back when it is there.
void toggle_full_screen();

// True for the event that says the window's size has changed: the screen must be shown again.
bool window_size_changed(const SDL_Event& event);
