#pragma once
// The main program's configuration, kept in the current user's registry under RegistryKey: driver module,
// the project opened at start, serial port, options of the measurement page, projection limit, auto-save
// and the laser state. A plain record; the pages read and change its fields on the user-interface thread.

#include "app/instrument/SerialConfig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KaVemoAppSettings {
public:
    static constexpr const wchar_t* RegistryKey = L"Software\\Dravenko\\KaVemoV9\\";

    // The defaults of a record that was never loaded.
    KaVemoAppSettings();

    // Reads every value that is there, in the fixed order. A text is taken from REG_SZ, REG_EXPAND_SZ (not
    // expanded) or REG_LINK; a number from REG_DWORD or REG_DWORD_BIG_ENDIAN (the stored word as it is); a
    // binary value only from REG_BINARY or the two resource types and only with exactly the field's size.
    // A value that is missing, of another type or size, or out of the field's range (a point code above 7,
    // an auto-save interval of 0, an offset or limit that is no finite number, a serial configuration the
    // port cannot take) leaves its field as it was. The six flags read as 0 when missing or unreadable and
    // as 1 for any other number than 0. Returns 0.
    int Load();
    // Writes the fields this program changed since Load read them, and those Load found missing or unreadable
    // while the registry still lacks them (every field when the record was never loaded), in the same order, creating the key when it is missing: flags as REG_DWORD 0 or 1, numbers as
    // REG_DWORD, texts as REG_SZ, the serial configuration as its 28 bytes and each double as its 8 bytes. A
    // value changed elsewhere meanwhile (another program, a text editor) stays unless this program changed the
    // same field. 0 when every value was written, else the number of values that were not (each logged);
    // those are tried again at the next save.
    int Save() const;

    // Full path of the driver module ("*.vdx").
    std::wstring driverPath;
    bool autoLoadProject = false;
    // Kept and written back; nothing reads it.
    bool startDisto = true;
    // The current project file; empty when none.
    std::wstring lastProject;
    std::wstring portName = L"\\\\.\\COM1";
    SerialConfig serialConfig;
    // Kept and written back; nothing reads it.
    std::wstring ddePartner = L"KASOPLANUM";
    bool alwaysOnTop = false;
    // Append each measurement to the CSV log named by logFileName.
    bool writeLogFile = false;
    std::wstring logFileName;
    // Index 0 to 7 of the measurement page's code list.
    std::uint32_t pointCode = 0;
    // Next point number of the measurement page.
    std::uint32_t pointId = 1;
    // The measurement page numbers points itself.
    bool manualId = true;
    // Metres, added to every computed point.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double offsetZ = 0.0;
    // Metres: limit of the measurement page's projection check.
    double maxErrorProj = 0.01;
    bool autoSave = true;
    // Minutes between two automatic saves.
    std::uint32_t autoSaveInterval = 10;
    // Non-zero: laser switched on.
    std::uint32_t laser = 0;

private:
    // The fields as the registry holds them since the last Load or Save; null before the first Load.
    mutable std::shared_ptr<const KaVemoAppSettings> m_stored;
    // Per value, in the order of reading: Load found it missing or unreadable, and no save has written it yet.
    mutable std::vector<bool> m_unread;
};
