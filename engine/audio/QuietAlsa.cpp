#include "engine/audio/QuietAlsa.h"

#ifdef LASSO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace engine {

#ifdef LASSO_HAVE_ALSA
namespace {

void Drop(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
          ...) {}

}  // namespace

// SDL loads the same libasound.so.2 at run time, so this handler is the one its probing meets.
QuietAlsa::QuietAlsa() { snd_lib_error_set_handler(Drop); }
QuietAlsa::~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
#else
QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;
#endif

}  // namespace engine
