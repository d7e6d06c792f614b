#pragma once

// The functions of velmora_web.js, the browser side of this backend. Strings cross as UTF-8;
// strings coming back are allocated with malloc and freed by the caller (see TakeJsString).
extern "C" {
void velmora_web_init();
void velmora_screen_size(float* out);
double velmora_now_seconds();
int velmora_next_event(float* out);
int velmora_page_hidden();
int velmora_take_visibility_change();
char* velmora_take_message();
int velmora_open_url(const char* url);
void velmora_vibrate(int milliseconds);
int velmora_share_text(const char* text);
char* velmora_device_text(int which);
void velmora_quit(const char* message, const char* playAgain);
void velmora_want_back(int wanted);
void velmora_keep_screen_on(int on);
void velmora_storage_keep(const char* path);
int velmora_storage_refused(const char* path);
int velmora_storage_usable();

int velmora_load_texture(const char* path, int* size);
// 1 when the canvas no longer shows the last frame drawn (a new size, pixels dropped), which
// takes the kept layer with it.
int velmora_canvas_lost();
// The kept layer: the draws between these go to it, on the clear colour, at the canvas's size.
void velmora_begin_layer(float r, float g, float b);
void velmora_end_layer();
// With boxes (count of x0, y0, x1, y1), only they are to be drawn on: returns 1 when they are,
// each between velmora_begin_box(i) and velmora_end_box(), and 0 when the whole canvas was
// cleared instead. With fromLayer, clearing copies the kept layer's pixels.
int velmora_begin_frame(float r, float g, float b, const float* boxes, int count, int fromLayer);
void velmora_begin_box(int index);
void velmora_end_box();
void velmora_draw_quad(int texture, float sx, float sy, float sw, float sh, const float* corners,
                       float r, float g, float b, float a);
void velmora_draw_polyline(const float* points, int count, float width, float r, float g, float b,
                           float a);
void velmora_draw_text(const char* text, int bold, int size, float r, float g, float b, float a,
                       const float* box, int align, int verticalCenter, int wrap);
void velmora_measure_text(const char* text, int bold, int size, float* out);
int velmora_save_screenshot(const char* path);

// A negative result means that loading failed; otherwise it is the clip id for the play calls.
int velmora_audio_load(const char* path);
int velmora_audio_create_channel();
void velmora_audio_destroy_channel(int channel);
// WebAudio passes loop as 1 or 0 and the volume already limited to 0..1.
void velmora_audio_play(int channel, int clip, int loop, float volume);
void velmora_audio_one_shot(int channel, int clip, float volumeScale);
void velmora_audio_stop(int channel);
void velmora_audio_pause(int channel);
void velmora_audio_resume(int channel);
void velmora_audio_set_volume(int channel, float volume);
// Nonzero while the channel plays.
int velmora_audio_is_playing(int channel);
}
