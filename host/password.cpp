/*
 * Answers the library's request for a password from the environment or the terminal, and remembers
 * for the rest of the process that a request was made.
 */
#include "host/password.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <vern/document.h>

namespace vern::host {
namespace {

constexpr int kAttempts = 3;

// The library asks only when the empty password does not open the document.
bool asked = false;

// An empty variable counts as unset, so the terminal is still asked.
char* givenPassword() {
    char* password = std::getenv("VERN_PASSWORD");
    return password && *password ? password : nullptr;
}

bool opens(PDDoc doc, char* password) { return PDDocAuthorize(doc, kPDPermOpen, password) & kPDPermOpen; }

}  // namespace

KSBool authorizeByPassword(PDDoc doc) {
    asked = true;
    // A given password gets a single try; if it is refused, the terminal is not asked.
    if (char* given = givenPassword()) return opens(doc, given);
    for (int attempt = 0; attempt < kAttempts && isatty(STDIN_FILENO); ++attempt) {
        char* typed = getpass(attempt == 0 ? "Password: " : "That is not it. Password: ");
        if (!typed || !*typed) break;
        const bool accepted = opens(doc, typed);
        // getpass hands out its own static buffer, so the text is wiped there, once opens() has
        // used it.
        explicit_bzero(typed, std::strlen(typed));
        if (accepted) return true;
    }
    return false;
}

void offerPassword(PDDoc doc) {
    char* given = givenPassword();
    if (given && PDDocGetSecurityData(doc)) opens(doc, given);
}

bool passwordWasNeeded() { return asked; }

}  // namespace vern::host
