/*
 * Compiles the included program texts into constant string views.
 */
#include "resources/postscript.h"

namespace vern::resources {

// Constant-initialised, so other files' static initialisers can read it.
constinit const std::string_view kProlog =
#include "resources/prolog.inc"
    ;

constinit const std::string_view kSubstitutionFont =
#include "resources/substitution_font.inc"
    ;

}  // namespace vern::resources
