/*
 * Packs the load's text with the builder's identity and records into a shared image, unless an
 * entry was read in another form.
 */
#include "register/dates_image.h"

namespace selvano {

std::shared_ptr<const DatesImage> DatesImageBuilder::finish(std::string text) {
    // An unusable builder keeps its records here, so take_records() can still hand them on.
    if (!usable_)
        return nullptr;
    auto image = std::make_shared<DatesImage>();
    image->text = std::move(text);
    image->identity = identity_;
    image->records = std::move(records_);
    return image;
}

}  // namespace selvano
