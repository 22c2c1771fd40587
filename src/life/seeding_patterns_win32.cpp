#include "life/seeding_patterns.h"

#include "patterns/pattern_gallery.h"

FolderRead gatherSeedingPatterns(const LifeSettings& settings, PatternSequence& patterns) {
    patterns.clear();
    if (settings.seeding == gallerySeeding) {
        const int32_t index = galleryPatternIndex(settings.galleryPattern);
        if (index >= 0)
            patterns.addGalleryPattern(index);
        else
            patterns.addGallery();
    }
    // A folder that gives nothing leaves soups, as a pattern that cannot be placed does.
    if (settings.seeding == folderSeeding && settings.patternFolder[0] != '\0')
        return readPatternFolder(settings.patternFolder, patterns);
    return {};
}
