/*
 * Does the work of the command line's mode: the password change, the settings dialog or a run of
 * the saver window. The dialog and the run both load the settings first, and only the dialog
 * writes them back, when it ends with OK.
 */
#include "host/saver.h"

#include "config/saver_settings_store.h"
#include "host/crash_log.h"
#include "host/password_hooks.h"
#include "host/saver_run.h"

void Saver::run(int showCommand) {
    HWND parent = reinterpret_cast<HWND>(commandLine_.window);
    switch (commandLine_.mode) {
        case ChangePassword:
            changePassword(parent);
            break;
        case Configure: {
            showCrashLog();
            SettingsDialog dialog(instance_, settings, effect.pages());
            configure(dialog, parent);
            break;
        }
        default: {
            exchangeSettings(false);
            const RunOptions options = {commandLine_.mode, instance_,          parent,
                                        showCommand,       commandLine_.width, commandLine_.height};
            SaverRun(options, settings, effect, music).run();
            break;
        }
    }
}

bool Saver::exchangeSettings(bool write) {
    if (!write) {
        // The reset comes before the key is opened, so when that fails the settings stand at their
        // defaults, and the callers go on with those.
        settings = SaverSettings();
        kept = KeptSettings();
    }
    ScopedKey key = openSettingsKey(write);
    if (!key) return false;
    exchangeSaverSettings(write, key.get(), settings, kept);
    effect.exchangeSettings(write, key.get());
    return true;
}

INT_PTR Saver::configure(SettingsDialog& dialog, HWND owner) {
    exchangeSettings(false);
    const INT_PTR result = dialog.run(owner);
    if (result == IDOK) exchangeSettings(true);
    return result;
}
