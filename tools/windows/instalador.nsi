; The Windows installer of Mirlavoz Doblaje (NSIS 3, 64-bit).
;   makensis -DVERSION=1.0.0 -DORIGEN=<portable folder> -DARCHIVOS=<list.nsh> -DSALIDA=<setup.exe> instalador.nsi
; ARCHIVOS is written by tools/windows/build.sh from the portable folder: the
; installer copies exactly those files and the uninstaller removes exactly
; those, so the player's saved game (in %LOCALAPPDATA%\Mirlavoz) is never touched.

Unicode true
; The default 32-bit stub installs nothing under a 64-bit-only Windows (or wine64).
Target amd64-unicode
SetCompressor /SOLID lzma

!define NOMBRE "Mirlavoz Doblaje"
!define EXE "mirlavoz-doblaje.exe"
!define CLAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\MirlavozDoblaje"
!define EDITOR "Mirlavoz"

Name "${NOMBRE}"
OutFile "${SALIDA}"
BrandingText "${NOMBRE} ${VERSION}"

; Current user or all users: the player chooses on the first page; /S installs
; for the current user unless /AllUsers is given.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NOMBRE}"
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${ICONO}"
!define MUI_UNICON "${ICONO}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "GPL-3.0-or-later"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Juego"
  SetOutPath "$INSTDIR"
  !include "${ARCHIVOS}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${NOMBRE}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; "Add or remove programs": HKLM for all users, HKCU for one (SHCTX follows
  ; the mode). The mode goes on the uninstaller's command line, so that it
  ; removes the same entries.
  WriteRegStr SHCTX "${CLAVE}" "DisplayName" "${NOMBRE}"
  WriteRegStr SHCTX "${CLAVE}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${CLAVE}" "Publisher" "${EDITOR}"
  WriteRegStr SHCTX "${CLAVE}" "DisplayIcon" '"$INSTDIR\${EXE}",0'
  WriteRegStr SHCTX "${CLAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CLAVE}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${CLAVE}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${CLAVE}" "NoModify" 1
  WriteRegDWORD SHCTX "${CLAVE}" "NoRepair" 1
  WriteRegDWORD SHCTX "${CLAVE}" "EstimatedSize" ${TAMANO_KB}
SectionEnd

Section "Uninstall"
  !include "${ARCHIVOS}.borrar"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NOMBRE}.lnk"
  DeleteRegKey SHCTX "${CLAVE}"
SectionEnd
