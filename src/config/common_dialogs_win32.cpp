#include "config/common_dialogs.h"

CommonDialogs commonDialogs = {ChooseColorA, GetOpenFileNameA};
