/*
 * Opens libmpv with dlopen at most once per process and defines, with C linkage, the libmpv
 * functions the player calls. Each definition looks up its real function by name on its first
 * call, keeps the pointer in a function-local static and forwards to it. Without the library or
 * the symbol, it returns null, MPV_ERROR_UNINITIALIZED, zero or an empty event, or does nothing.
 * open may run on any thread: a caller arriving while another thread is opening waits in
 * std::call_once.
 */
#include "platform/kit/MpvLibrary.h"

#include "platform/foundation/Log.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace kit {

namespace {

// g_library is written only inside the call_once, so any caller past std::call_once sees its final
// value.
std::once_flag g_opened;
void* g_library = nullptr;

// libmpv's function `name` as a pointer of the type of our own definition of it.
template <class Function>
Function forwardTo(const char* name)
{
    return reinterpret_cast<Function>(MpvLibrary::function(name));
}

} // namespace

// The client API version keeps its major number in the upper 16 bits.
std::string MpvLibrary::fileName() { return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16); }

bool MpvLibrary::open()
{
    // A failed dlopen still completes the once, so the library is never tried again and the
    // failure is logged only once.
    std::call_once(g_opened, [] {
        // RTLD_NOW resolves the library's dependencies at open, so a missing one fails here rather
        // than on a later call. RTLD_LOCAL keeps its symbols out of the global scope, while dlsym
        // on the handle still finds them.
        g_library = dlopen(fileName().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!g_library) foundation::Log::line("video: " + fileName() + " cannot be opened: " + dlerror());
    });
    return g_library != nullptr;
}

void MpvLibrary::openInBackground()
{
    // The thread is detached and never joined; a call to open from elsewhere meanwhile waits for
    // its dlopen.
    std::thread([] { open(); }).detach();
}

void* MpvLibrary::function(const char* name) { return open() ? dlsym(g_library, name) : nullptr; }

} // namespace kit

// ---- libmpv's functions that the player calls. Without the library each answers as libmpv does
// for a player that could not start, so the player reports its failure instead of crashing.

using kit::forwardTo;

extern "C" {

mpv_handle* mpv_create(void)
{
    // The lookup runs once; a null pointer is kept as well, so a missing function is not looked up
    // again.
    static auto real = forwardTo<decltype(&mpv_create)>("mpv_create");
    return real ? real() : nullptr;
}

int mpv_initialize(mpv_handle* ctx)
{
    static auto real = forwardTo<decltype(&mpv_initialize)>("mpv_initialize");
    // The code is negative, so the player's "< 0" checks take it as a failure.
    return real ? real(ctx) : MPV_ERROR_UNINITIALIZED;
}

void mpv_terminate_destroy(mpv_handle* ctx)
{
    static auto real = forwardTo<decltype(&mpv_terminate_destroy)>("mpv_terminate_destroy");
    if (real) real(ctx);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    static auto real = forwardTo<decltype(&mpv_set_option_string)>("mpv_set_option_string");
    return real ? real(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command(mpv_handle* ctx, const char** args)
{
    static auto real = forwardTo<decltype(&mpv_command)>("mpv_command");
    return real ? real(ctx, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args)
{
    static auto real = forwardTo<decltype(&mpv_command_async)>("mpv_command_async");
    return real ? real(ctx, reply_userdata, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data)
{
    static auto real = forwardTo<decltype(&mpv_set_property_string)>("mpv_set_property_string");
    return real ? real(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format, void* data)
{
    static auto real = forwardTo<decltype(&mpv_set_property_async)>("mpv_set_property_async");
    return real ? real(ctx, reply_userdata, name, format, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format)
{
    static auto real = forwardTo<decltype(&mpv_observe_property)>("mpv_observe_property");
    return real ? real(mpv, reply_userdata, name, format) : MPV_ERROR_UNINITIALIZED;
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    static auto real = forwardTo<decltype(&mpv_wait_event)>("mpv_wait_event");
    static mpv_event none{};
    // A zeroed event has the id MPV_EVENT_NONE, so an event loop finds the queue empty and stops.
    // The one static event is shared by every call.
    return real ? real(ctx, timeout) : &none;
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d)
{
    static auto real = forwardTo<decltype(&mpv_set_wakeup_callback)>("mpv_set_wakeup_callback");
    if (real) real(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    static auto real = forwardTo<decltype(&mpv_render_context_create)>("mpv_render_context_create");
    return real ? real(res, mpv, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx)
{
    static auto real =
        forwardTo<decltype(&mpv_render_context_set_update_callback)>("mpv_render_context_set_update_callback");
    if (real) real(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx)
{
    static auto real = forwardTo<decltype(&mpv_render_context_update)>("mpv_render_context_update");
    return real ? real(ctx) : 0;
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    static auto real = forwardTo<decltype(&mpv_render_context_render)>("mpv_render_context_render");
    return real ? real(ctx, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_free(mpv_render_context* ctx)
{
    static auto real = forwardTo<decltype(&mpv_render_context_free)>("mpv_render_context_free");
    if (real) real(ctx);
}

} // extern "C"
