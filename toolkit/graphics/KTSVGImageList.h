// The SVG image list lives with the SVG engine.
#pragma once

#include "toolkit/graphics/svg/KTSVGImageList.h"
