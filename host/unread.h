// What a page holds that the library passes over without a word: composite and FontFile3 fonts, fonts whose letters
// only a ToUnicode map gives, forms with resources of their own, transparency and the graphics state's other entries,
// masked images, images in a spot colour, patterns, shadings and the appearances of annotations; and the embedded
// fonts that it drew with a stand-in. Each is told of on the first page whose content uses it, not on one that only
// shares the resources.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <vern/vern.h>

#include "host/content_names.h"
#include "host/states_in_force.h"

namespace vern::host {

// A kind of resource whose operators the library passes over, and what is lost by it.
struct Unpainted;

class UnreadParts {
public:
    using Warn = std::function<void(const std::string& message)>;

    // The losses of words, as the letters of a font that only its ToUnicode map gives, are told only by commands that
    // copy or find words.
    void tellOfWordLosses() { tellsOfWords_ = true; }
    bool tellsOfWordLosses() const { return tellsOfWords_; }
    // A command that neither draws nor copies a page, as info, loses nothing of it: its content is not read.
    void leavePagesUnread() { leavesPagesUnread_ = true; }

    // Calls `warn` for each such thing on the page that no earlier page had. Never raises: what cannot be read is the
    // drawing's to report.
    void inspect(PDPage page, const Warn& warn);

    // Calls `warn` for each font of the document that has been drawn, whose embedded program could not be read, and
    // that no earlier call told of. Never raises.
    void inspectStandIns(PDDoc doc, const Warn& warn);
    // Whether it told of the font of this name, as the library's own warnings name fonts.
    bool hasToldOfStandIn(const std::string& fontName) const { return told_.contains(standInKey(fontName)); }
    // Of the fonts in a list such as the library's warnings give, "A, B", those whose words no earlier call or
    // warning has said are copied wrong, which are now told of.
    std::string newlyMisspelled(const std::string& fontNames);

    // Whether a warning of the library's on the last page inspected says nothing that was not told already. Two such
    // warnings follow from what was told: a resource missing from the page's resources that a pattern, which is not
    // painted, holds in its own; and a form found drawing itself that reaches itself only through a name that its own
    // resources hold otherwise.
    bool followsFromTold(KSErrorCode code, const std::string& detail) const;
    // Why a form on the last page inspected cannot be drawn, if its own resources are the cause; else "".
    const std::string& causeOfUndrawnForm() const { return undrawnFormCause_; }

    // The names that a content uses, learnt once for the document for each content that pages share, and for each
    // form. Never raises.
    const ContentNames& namesIn(OvoObj contents);

private:
    class Visit;

    // Whether the resources hold anything, other than a form, that would be told of if it were used.
    bool mayTellOf(OvoObj resources);
    // What is lost of the font, if anything that has not been told.
    std::string untoldLossOf(const std::string& key, OvoObj font);
    bool mayTellOfLetters(const std::string& key, OvoObj font) const;
    std::vector<std::string> untoldPartsOf(OvoObj state);
    const char* untoldMaskOf(OvoObj image);
    // Each is given the name by which the content uses the resource.
    void inspectFont(const std::string& key, OvoObj font, const Warn& warn);
    void inspectGraphicsState(const std::string& key, OvoObj state, EntrySet painted, const Warn& warn);
    void inspectUnpainted(const Unpainted& unpainted, const std::string& key, const Warn& warn);
    void inspectAnnotations(PDPage page, const Warn& warn);
    bool isNew(const std::string& what) { return told_.insert(what).second; }
    static std::string standInKey(const std::string& fontName) { return "stand-in " + fontName; }
    static std::string misspelledKey(const std::string& fontName) { return "misspelled " + fontName; }

    std::set<std::string> told_;
    bool tellsOfWords_ = false;
    bool leavesPagesUnread_ = false;
    std::map<std::string, ContentNames> scanned_;
    // Of the last page inspected.
    std::string undrawnFormCause_;
    std::map<std::string, std::set<std::string>> heldByUnpainted_, usedByContent_;  // names, by category
};

// Whether the font's program is embedded in the compact form (FontFile3), which the library does not read. May raise.
bool hasCompactProgram(OvoObj font);

}  // namespace vern::host
