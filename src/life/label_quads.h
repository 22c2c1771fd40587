#pragma once
// The labels of a frame as two batches of quads, so that however many there
// are they take two draws: their dim boxes, then their characters from the
// overlays' font. In client pixels from the bottom left, each corner with its
// colour, premultiplied by its alpha as the overlays blend.

#include <cstdint>
#include <vector>

#include "life/object_labels.h"
#include "life/overlay_layout.h"

class LabelQuads {
public:
    void clear();
    // Labels placed in client pixels from the top left of a client area of that height.
    void add(const std::vector<PlacedLabel>& labels, int32_t clientHeight);

    int32_t labels() const { return labels_; }
    // Four corners a quad: x, y each; r, g, b, a each.
    const std::vector<float>& boxCorners() const { return boxCorners_; }
    const std::vector<float>& boxColours() const { return boxColours_; }
    // The same for the characters, with u, v each.
    const std::vector<float>& glyphCorners() const { return glyphCorners_; }
    const std::vector<float>& glyphTexCoords() const { return glyphTexCoords_; }
    const std::vector<float>& glyphColours() const { return glyphColours_; }

private:
    int32_t labels_ = 0;
    std::vector<float> boxCorners_, boxColours_;
    std::vector<float> glyphCorners_, glyphTexCoords_, glyphColours_;
};
