// Scenes drawn through CKTGraphicsManager&, shared by the tests of every
// back end: the recording manager logs them, the drawing back ends paint them
// into DIBs that are compared with golden images. Each scene draws inside
// its own width x height from (0, 0).
#pragma once

#include <string>
#include <vector>

class CKTGraphicsManager;

struct GraphicsScene {
    std::string name;
    int width;
    int height;
    void (*draw)(CKTGraphicsManager& manager);
};

const std::vector<GraphicsScene>& GraphicsScenes();
