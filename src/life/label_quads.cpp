#include "life/label_quads.h"

#include "graphics/bitmap_text.h"

namespace {

// Lower left, lower right, upper right, upper left, as a glyph's texture coordinates go.
void addCorners(std::vector<float>& corners, float left, float bottom, float right, float top) {
    corners.insert(corners.end(), {left, bottom, right, bottom, right, top, left, top});
}

void addColour(std::vector<float>& colours, float red, float green, float blue, float alpha) {
    for (int32_t corner = 0; corner < 4; ++corner) colours.insert(colours.end(), {red, green, blue, alpha});
}

}  // namespace

void LabelQuads::clear() {
    labels_ = 0;
    for (std::vector<float>* array : {&boxCorners_, &boxColours_, &glyphCorners_, &glyphTexCoords_, &glyphColours_})
        array->clear();
}

void LabelQuads::add(const std::vector<PlacedLabel>& labels, int32_t clientHeight) {
    for (const PlacedLabel& label : labels) {
        const PixelRect& text = label.text;
        const float bottom = float(clientHeight - text.bottom), top = float(clientHeight - text.top);
        const float margin = float(label.margin), opacity = label.opacity;
        addCorners(boxCorners_, float(text.left) - margin, bottom - margin, float(text.right) + margin, top + margin);
        addColour(boxColours_, 0.0f, 0.0f, 0.0f, overlay_layout::backingAlpha * opacity);
        const size_t length = label.description.size();
        const float width = length > 0 ? float(text.width()) / float(length) : 0.0f;
        for (size_t index = 0; index < length; ++index) {
            const float left = float(text.left) + width * float(index);
            addCorners(glyphCorners_, left, bottom, left + width, top);
            const GlyphCoordinates& glyph = glyphFor(uint8_t(label.description[index]));
            glyphTexCoords_.insert(glyphTexCoords_.end(), glyph.uv, glyph.uv + 8);
            addColour(glyphColours_, labelColour.red * opacity, labelColour.green * opacity, labelColour.blue * opacity,
                      opacity);
        }
        ++labels_;
    }
}
