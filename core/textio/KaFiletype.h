#pragma once
// The file types the library knows, and their extensions.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>

enum eKasoFiletype : std::int32_t {
    KaFileProX = 0,
    KaFilePro = 1,
    KaFileCoo = 2,
    KaFileCoo2 = 3,
    KaFileAor = 4,
    KaFileSip = 5,
    KaFileImo = 6,
    KaFileAob = 7,
    KaFileLog = 8,
    KaFileMlg = 9,
    KaFileRes = 10,
    KaFileDres = 11,
    KaFileCam = 12,
    KaFileAtimo = 13,
    KaFileAutopt = 14,
    KaFileKorrel = 15,
    KaFileHdimo = 16,
    KaFilePly = 17,
    KaFilePts = 18,
    KaFileXyz = 19,
    KaFileLas = 20,
    KaFileLaz = 21,
    KaFileE57 = 22,
    KaFileKaptc = 23,
    KaFileDwg = 24,
    KaFileDxf = 25,
    KaFileGsi = 26,
    KaFileZip = 27,
    KaFileXml = 28,
    KaFileTxt = 29,
    KaFileCsv = 30,
    KaFileCmi = 31,
    KaFilePixelImo = 32,
    KaFileCooGsiImo = 33,
    KaFileJpg = 34,
    KaFileUnknown = 35,
};

// The extension with its dot; empty for KaFileUnknown and for values that are no type.
KASO_API std::wstring GetKaExtension(eKasoFiletype type);
