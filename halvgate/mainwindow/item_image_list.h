// The image list of the seven 16x16 pictures of list rows, in the index order of
// halvgate/res/icon_resources.h.
#pragma once

#include "ui/image_list.h"
#include "ui/list_view.h"

namespace halvgate {

class ItemImageList {
  public:
    virtual ~ItemImageList() = default;

    // Creates `target` and adds the seven pictures; false (and nothing added) when the image
    // list cannot be created.
    bool Build(ui::ImageList& target);
    // Makes `images` the list's small-icon list; returns the previous one.
    ui::ImageList* Attach(ui::ListView& list, ui::ImageList& images);
};

}  // namespace halvgate
