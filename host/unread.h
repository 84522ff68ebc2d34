// What a page's resources hold that the library passes over without a word: composite and FontFile3 fonts, forms with
// resources of their own, patterns and shadings.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <vern/vern.h>

namespace vern::host {

class UnreadParts {
public:
    using Warn = std::function<void(const std::string& message)>;

    // Calls `warn` for each such thing among the page's resources that no earlier page had. Never raises: a resource
    // that cannot be read is the drawing's to report.
    void inspect(PDPage page, const Warn& warn);

private:
    void inspectFonts(OvoObj resources, const Warn& warn);
    void inspectForms(OvoObj resources, const Warn& warn);
    void inspectUnpainted(OvoObj resources, const Warn& warn);
    bool isNew(const std::string& what) { return told_.insert(what).second; }

    std::set<std::string> told_;
};

}  // namespace vern::host
