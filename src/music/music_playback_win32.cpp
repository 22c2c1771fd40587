// Music while the saver runs. Playback itself is not built yet: these are the
// points where the host hands over.

#include "host/saver_base.h"

void SaverBase::startMusic() {}
void SaverBase::onMusicError(LPARAM) {}
void SaverBase::stopMusicForPowerDown() {}
void SaverBase::finishMusic() {}
