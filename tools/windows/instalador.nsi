; The Windows installer of Mirlavoz Doblaje (NSIS 3, 64-bit).
;   makensis -DVERSION=1.0.0 -DORIGEN=<portable folder> -DARCHIVOS=<list.nsh> -DSALIDA=<setup.exe>
;            -DTAMANO_KB=<size> -DICONO=<program.ico> -DWEB=<address> -DAYUDA=<address> instalador.nsi
; ARCHIVOS is written by tools/windows/build.sh from the portable folder: the
; installer copies exactly those files and the uninstaller removes exactly
; those, so the player's saved game (in %LOCALAPPDATA%\Mirlavoz) is never touched.
;
; Current user or all users: the player chooses on the first page; /S installs
; for the current user unless /AllUsers is given. The installer itself runs
; with the player's own rights, so "Solo para mí" never asks for elevation;
; "Para todos" starts an elevated copy of the installer (/AllUsers /Padre),
; which hands the start of the game back to this one, so the game never
; starts elevated.

Unicode true
; The default 32-bit stub installs nothing under a 64-bit-only Windows (or wine64).
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' times are left out: the same folder gives the same installer.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!define NOMBRE "Mirlavoz Doblaje"
!define EXE "mirlavoz-doblaje.exe"
!define CLAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\MirlavozDoblaje"
!define EDITOR "Mirlavoz"
; The exit code of an elevated copy that was asked to start the game.
!define ABRIR_JUEGO 10

Name "${NOMBRE}"
OutFile "${SALIDA}"
BrandingText "${NOMBRE} ${VERSION}"

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICONO}"
!define MUI_UNICON "${ICONO}"

Var Modo        ; AllUsers or CurrentUser
Var ModoFijado  ; 1 when the command line gave the mode
Var Padre       ; 1 in an elevated copy started by the installer itself
Var BotonTodos
Var CarpetaDada ; the folder of /D= on the command line, if any
Var BotonYo

; Every page speaks to the player as the game does (tú): NSIS's Spanish
; texts say "usted", so each page gets its own.
Page custom PaginaModo PaginaModoSalir
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ComprobarAbierto
!define MUI_PAGE_HEADER_TEXT "Elegir la carpeta"
!define MUI_PAGE_HEADER_SUBTEXT "Elige en qué carpeta se instala ${NOMBRE}."
!define MUI_DIRECTORYPAGE_TEXT_TOP "${NOMBRE} se instalará en esta carpeta. Para instalarlo en otra, pulsa Examinar y elígela. Pulsa Instalar para empezar."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta de destino"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Instalando"
!define MUI_PAGE_HEADER_SUBTEXT "Espera mientras se instala ${NOMBRE}."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Instalación completada"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NOMBRE} se ha instalado correctamente."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Instalación interrumpida"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "La instalación no ha terminado."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${NOMBRE} está instalado"
!define MUI_FINISHPAGE_TEXT "Lo encontrarás en el menú Inicio.$\r$\n$\r$\nPulsa Terminar para cerrar el instalador."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Jugar ahora"
!define MUI_FINISHPAGE_RUN_FUNCTION AbrirJuego
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_HEADER_TEXT "Desinstalar ${NOMBRE}"
!define MUI_PAGE_HEADER_SUBTEXT "Quita ${NOMBRE} de este equipo. La partida guardada no se borra."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NOMBRE} se desinstalará de esta carpeta. Pulsa Desinstalar para empezar."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Carpeta:"
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_TEXT "Desinstalando"
!define MUI_PAGE_HEADER_SUBTEXT "Espera mientras se desinstala ${NOMBRE}."
!define /redef MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Desinstalación completada"
!define /redef MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NOMBRE} se ha desinstalado correctamente."
!define /redef MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Desinstalación interrumpida"
!define /redef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "La desinstalación no ha terminado."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; NSIS's own texts that these pages and their dialogs still show. A message
; box's buttons are drawn by Windows in its own language, so no text over
; them names a button.
LangString ^ClickNext ${LANG_SPANISH} "Pulsa Siguiente para continuar."
LangString ^ClickInstall ${LANG_SPANISH} "Pulsa Instalar para empezar."
LangString ^ClickUninstall ${LANG_SPANISH} "Pulsa Desinstalar para empezar."
LangString ^DirBrowseText ${LANG_SPANISH} "Elige la carpeta en la que se instalará $(^NameDA):"
LangString ^FileError ${LANG_SPANISH} 'No se puede escribir el archivo:$\r$\n$\t"$0"$\r$\nCierra lo que lo esté usando y vuelve a intentarlo, sáltalo o anula la instalación.'
LangString ^FileError_NoIgnore ${LANG_SPANISH} 'No se puede escribir el archivo:$\r$\n$\t"$0"$\r$\nCierra lo que lo esté usando y vuelve a intentarlo, o cancela la instalación.'

; Our own texts: NSIS's Spanish file has typos in its multi-user strings, and
; MultiUser.nsh has some in English only.
LangString TITULO_MODO ${LANG_SPANISH} "Elegir para quién se instala"
LangString SUBTITULO_MODO ${LANG_SPANISH} "Puedes instalar ${NOMBRE} solo para ti o para todos los usuarios de este equipo."
LangString TEXTO_MODO ${LANG_SPANISH} "Elige para quién quieres instalar ${NOMBRE}. Pulsa Siguiente para continuar."
LangString MODO_YO ${LANG_SPANISH} "Solo para mí (no hacen falta permisos de administrador)"
LangString MODO_TODOS ${LANG_SPANISH} "Para todos los usuarios de este equipo (pide permisos de administrador)"
LangString SIN_PERMISOS ${LANG_SPANISH} "No se puede instalar ${NOMBRE} para todos los usuarios sin permisos de administrador. Puedes instalarlo solo para ti."
LangString YA_PARA_TODOS ${LANG_SPANISH} "${NOMBRE} ya está instalado para todos los usuarios de este equipo. Para instalarlo solo para ti, desinstálalo antes desde «Agregar o quitar programas»."
LangString YA_PARA_MI ${LANG_SPANISH} "${NOMBRE} ya está instalado solo para ti. Para instalarlo para todos los usuarios, desinstálalo antes desde «Agregar o quitar programas»."
LangString ABIERTO ${LANG_SPANISH} "${NOMBRE} está abierto, y hay que cerrarlo para instalar. Ciérralo y vuelve a intentarlo, o cancela la instalación."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "GPL-3.0-or-later"

; Elevated: the token holds the Administrators group (an administrator's
; unelevated token does not).
!macro Elevado RESULTADO
  UserInfo::GetAccountType
  Pop ${RESULTADO}
!macroend

; The Start menu and the registry of the mode in $Modo (SHCTX follows it).
!macro PonerModo UN
Function ${UN}PonerModo
  ${If} $Modo == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PonerModo ""
!insertmacro PonerModo "un."

Function PonerCarpeta
  Call PonerModo
  ${If} $CarpetaDada != ""
    StrCpy $INSTDIR $CarpetaDada
  ${ElseIf} $Modo == "AllUsers"
    StrCpy $INSTDIR "$PROGRAMFILES64\${NOMBRE}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NOMBRE}"
  ${EndIf}
FunctionEnd

!macro LeerModo UN
Function ${UN}LeerModo
  StrCpy $Modo "CurrentUser"
  StrCpy $ModoFijado 0
  StrCpy $Padre 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $Modo "AllUsers"
    StrCpy $ModoFijado 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $ModoFijado 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/Padre" $R1
  ${IfNot} ${Errors}
    StrCpy $Padre 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro LeerModo ""
!insertmacro LeerModo "un."

; Runs this program again, elevated, with the parameters in $R0, and waits
; for it. $R9: its exit code, or "" when it could not start (the player said
; no, or cannot elevate).
!macro Elevar UN
Function ${UN}Elevar
  StrCpy $R9 ""
  ; SHELLEXECUTEINFOW, 112 bytes on x64: SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC.
  System::Call '*(i 112, i 0x140, p $HWNDPARENT, w "runas", w "$EXEPATH", w "$R0", p 0, i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0) p .r8'
  System::Call 'shell32::ShellExecuteExW(p r8) i .r7'
  ${If} $7 <> 0
    System::Call '*$8(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r6)'
    System::Call 'kernel32::WaitForSingleObject(p r6, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r6, *i .r5)'
    System::Call 'kernel32::CloseHandle(p r6)'
    StrCpy $R9 $5
  ${EndIf}
  System::Free $8
FunctionEnd
!macroend
!insertmacro Elevar ""
!insertmacro Elevar "un."

; Refuses an install of one kind over one of the other: two entries in "Agregar
; o quitar programas" and two in the Start menu would confuse anyone.
Function ComprobarOtroModo
  ${If} $Modo == "AllUsers"
    ReadRegStr $R1 HKCU "${CLAVE}" "UninstallString"
    StrCpy $R2 $(YA_PARA_MI)
  ${Else}
    ReadRegStr $R1 HKLM "${CLAVE}" "UninstallString"
    StrCpy $R2 $(YA_PARA_TODOS)
  ${EndIf}
  ${If} $R1 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $R2 /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Function .onInit
  ; NSIS puts /D= into $INSTDIR before this runs; nothing else sets it yet.
  StrCpy $CarpetaDada $INSTDIR
  Call LeerModo
  Call PonerCarpeta
  ${If} $ModoFijado == 1
    Call ComprobarOtroModo
  ${EndIf}
  ; Silent and for all users from an unelevated prompt: an elevated silent copy.
  ${If} ${Silent}
  ${AndIf} $Modo == "AllUsers"
    !insertmacro Elevado $R3
    ${If} $R3 != "Admin"
      StrCpy $R0 "/S /AllUsers"
      ${If} $CarpetaDada != ""
        StrCpy $R0 "$R0 /D=$CarpetaDada"
      ${EndIf}
      Call Elevar
      ${If} $R9 == ""
        SetErrorLevel 5
      ${Else}
        SetErrorLevel $R9
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function PaginaModo
  ${If} $ModoFijado == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT $(TITULO_MODO) $(SUBTITULO_MODO)
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 24u $(TEXTO_MODO)
  Pop $R0
  ${NSD_CreateRadioButton} 10u 36u 280u 12u $(MODO_YO)
  Pop $BotonYo
  ${NSD_CreateRadioButton} 10u 54u 280u 12u $(MODO_TODOS)
  Pop $BotonTodos
  ${If} $Modo == "AllUsers"
    ${NSD_Check} $BotonTodos
  ${Else}
    ${NSD_Check} $BotonYo
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function PaginaModoSalir
  ${NSD_GetState} $BotonTodos $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $Modo "AllUsers"
  ${Else}
    StrCpy $Modo "CurrentUser"
  ${EndIf}
  Call PonerCarpeta
  Call ComprobarOtroModo
  ${If} $Modo == "AllUsers"
    !insertmacro Elevado $R3
    ${If} $R3 != "Admin"
      StrCpy $R0 "/AllUsers /Padre"
      HideWindow
      Call Elevar
      ${If} $R9 == ""
        BringToFront
        MessageBox MB_OK|MB_ICONEXCLAMATION $(SIN_PERMISOS)
        Abort
      ${EndIf}
      ; Started here, unelevated, where the elevated copy installed it.
      ${If} $R9 == ${ABRIR_JUEGO}
        ReadRegStr $R1 HKLM "${CLAVE}" "InstallLocation"
        ${If} $R1 != ""
          Exec '"$R1\${EXE}"'
        ${EndIf}
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; Windows keeps a running program's files: the game is closed first.
Function ComprobarAbierto
  ${DoWhile} ${FileExists} "$INSTDIR\${EXE}"
    ClearErrors
    FileOpen $R0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $R0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION $(ABIERTO) /SD IDCANCEL IDRETRY +3
    SetErrorLevel 3
    Quit
  ${Loop}
FunctionEnd

Function AbrirJuego
  ${If} $Padre == 1
    ; The unelevated installer that started this one starts the game.
    SetErrorLevel ${ABRIR_JUEGO}
  ${Else}
    !insertmacro Elevado $R3
    ${If} $R3 == "Admin"
    ${AndIf} $Modo == "AllUsers"
      ; Through the shell, which runs with the player's own rights.
      Exec '"$WINDIR\explorer.exe" "$INSTDIR\${EXE}"'
    ${Else}
      Exec '"$INSTDIR\${EXE}"'
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Juego"
  ${If} ${Silent}
    Call ComprobarAbierto
  ${EndIf}
  ; The folders above $INSTDIR that this install makes (for a chosen
  ; "C:\Juegos\Mirlavoz Doblaje"), deepest first, for the uninstaller to
  ; remove again when nothing else is in them. A reinstall keeps the first
  ; install's list.
  StrCpy $R6 "$INSTDIR"
  StrCpy $R7 0
  ${Do}
    ${GetParent} "$R6" $R6
    ${If} $R6 == ""
    ${OrIf} ${FileExists} "$R6\*.*"
      ${ExitDo}
    ${EndIf}
    IntOp $R7 $R7 + 1
    WriteRegStr SHCTX "${CLAVE}" "CarpetaCreada$R7" "$R6"
  ${Loop}
  SetOutPath "$INSTDIR"
  !include "${ARCHIVOS}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${NOMBRE}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; "Agregar o quitar programas": HKLM for all users, HKCU for one (SHCTX
  ; follows the mode). The mode goes on the uninstaller's command line, so
  ; that it removes the same entries.
  WriteRegStr SHCTX "${CLAVE}" "DisplayName" "${NOMBRE}"
  WriteRegStr SHCTX "${CLAVE}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${CLAVE}" "Publisher" "${EDITOR}"
  WriteRegStr SHCTX "${CLAVE}" "DisplayIcon" '"$INSTDIR\${EXE}",0'
  WriteRegStr SHCTX "${CLAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CLAVE}" "URLInfoAbout" "${WEB}"
  WriteRegStr SHCTX "${CLAVE}" "HelpLink" "${AYUDA}"
  WriteRegStr SHCTX "${CLAVE}" "UninstallString" '"$INSTDIR\uninstall.exe" /$Modo'
  WriteRegStr SHCTX "${CLAVE}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$Modo /S'
  WriteRegDWORD SHCTX "${CLAVE}" "NoModify" 1
  WriteRegDWORD SHCTX "${CLAVE}" "NoRepair" 1
  WriteRegDWORD SHCTX "${CLAVE}" "EstimatedSize" ${TAMANO_KB}
SectionEnd

Function un.onInit
  Call un.LeerModo
  Call un.PonerModo
  ${If} $Modo == "AllUsers"
    !insertmacro Elevado $R3
    ${If} $R3 != "Admin"
      StrCpy $R0 "/AllUsers"
      ${If} ${Silent}
        StrCpy $R0 "$R0 /S"
      ${EndIf}
      ; The copy of itself it runs from (NSIS's way) runs in place for the folder.
      StrCpy $R0 "$R0 _?=$INSTDIR"
      Call un.Elevar
      ${If} $R9 == ""
        SetErrorLevel 5
      ${Else}
        SetErrorLevel $R9
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${ARCHIVOS}.borrar"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NOMBRE}.lnk"
  ; RMDir removes a folder only when it is empty.
  StrCpy $R7 1
  ${Do}
    ReadRegStr $R6 SHCTX "${CLAVE}" "CarpetaCreada$R7"
    ${IfThen} $R6 == "" ${|} ${ExitDo} ${|}
    RMDir "$R6"
    IntOp $R7 $R7 + 1
  ${Loop}
  DeleteRegKey SHCTX "${CLAVE}"
SectionEnd
