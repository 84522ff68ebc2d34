// What a page holds that the library passes over without a word: composite and FontFile3 fonts, fonts whose letters
// only a ToUnicode map gives, forms with resources of their own, transparency, masked images, patterns, shadings and
// the appearances of annotations.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <vern/vern.h>

namespace vern::host {

class UnreadParts {
public:
    using Warn = std::function<void(const std::string& message)>;

    // Calls `warn` for each such thing on the page that no earlier page had. Never raises: what cannot be read is the
    // drawing's to report.
    void inspect(PDPage page, const Warn& warn);

private:
    void inspectFonts(OvoObj resources, const Warn& warn);
    void inspectXObjects(OvoObj resources, const Warn& warn);
    void inspectGraphicsStates(OvoObj resources, const Warn& warn);
    void inspectUnpainted(OvoObj resources, const Warn& warn);
    void inspectAnnotations(PDPage page, const Warn& warn);
    bool isNew(const std::string& what) { return told_.insert(what).second; }

    std::set<std::string> told_;
};

}  // namespace vern::host
