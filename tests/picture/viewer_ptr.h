/*
 * Ties a viewer's lifetime to a unique_ptr whose deleter calls destroyViewer, the counterpart of
 * createViewer.
 */
#pragma once
#include <memory>

#include "picture/viewer.h"

namespace picture_test {

struct ViewerDeleter {
  void operator()(picture::Viewer* v) const { picture::destroyViewer(v); }
};
using ViewerPtr = std::unique_ptr<picture::Viewer, ViewerDeleter>;

inline ViewerPtr makeViewer() { return ViewerPtr(picture::createViewer()); }

}  // namespace picture_test
