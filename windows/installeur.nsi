; Installer of the suite for 64-bit Windows (made by scripts/windows.sh).
;   makensis -INPUTCHARSET UTF8 -DVERSION=4.0 -DDEPOT=<staged files>
;            -DRACCOURCIS=<raccourcis.nsh> -DSORTIE=<setup.exe> windows/installeur.nsi
; The programs, their DLLs, Images, help and licence texts go to Program Files;
; one Start-menu entry per tool, as the desktop entries on Linux; every tool's
; path is recorded for all users of the machine (the programs read it from
; ProgramData). The uninstaller takes back exactly that and leaves the users'
; catalogues, quotes and settings in their AppData folders.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define NOM "Les outils T.A.V.O."
; The Start-menu folder: Windows drops a folder name's final dot.
!define MENU "Les outils T.A.V.O"
!define EDITEUR "TAVO Vordane Frères"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavoOutils"

Name "${NOM} ${VERSION}"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\TAVO Outils"
InstallDirRegKey HKLM "${CLE_DESINSTALLATION}" "InstallLocation"
BrandingText "${EDITEUR}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${DEPOT}/licences/LISEZMOI.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNTEXT_CONFIRM_SUBTITLE "Les catalogues, les devis et les réglages des utilisateurs sont conservés."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; One Start-menu entry: program, name, comment.
!macro Raccourci programme nom commentaire
  CreateShortCut "$SMPROGRAMS\${MENU}\${nom}.lnk" "$INSTDIR\${programme}.exe" "" "$INSTDIR\${programme}.exe" 0 \
    SW_SHOWNORMAL "" "${commentaire}"
!macroend

Section "Programmes"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${DEPOT}/*"
  WriteUninstaller "$INSTDIR\Desinstaller.exe"

  CreateDirectory "$SMPROGRAMS\${MENU}"
  !include "${RACCOURCIS}"

  ; Every tool's path for all users of the machine, written by the installed
  ; palette itself into the workstation's settings (ProgramData\tavo-outils).
  ReadEnvStr $0 PROGRAMDATA
  System::Call 'kernel32::SetEnvironmentVariable(t "TAVO_CONFIG_DIR", t "$0\tavo-outils")i'
  System::Call 'kernel32::SetEnvironmentVariable(t "QT_QPA_PLATFORM", t "offscreen")i'
  nsExec::ExecToLog '"$INSTDIR\Outils.exe" --installer "$INSTDIR"'
  Pop $1
  System::Call 'kernel32::SetEnvironmentVariable(t "TAVO_CONFIG_DIR", p 0)i'
  System::Call 'kernel32::SetEnvironmentVariable(t "QT_QPA_PLATFORM", p 0)i'
  ${If} $1 != 0
    DetailPrint "Les chemins des programmes n'ont pas pu être enregistrés pour le poste (code $1)."
  ${EndIf}

  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "${NOM}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "Publisher" "${EDITEUR}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\Outils.exe"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\Desinstaller.exe"'
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\Desinstaller.exe" /S'
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  RMDir /r "$SMPROGRAMS\${MENU}"
  ; What the installer put in Program Files, nothing else.
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  RMDir /r "$INSTDIR\Images"
  RMDir /r "$INSTDIR\aide"
  RMDir /r "$INSTDIR\licences"
  RMDir "$INSTDIR"
  ; The tools' paths recorded for the machine; the folders only when empty.
  ReadEnvStr $0 PROGRAMDATA
  Delete "$0\tavo-outils\${EDITEUR}\Les OUTILS TAVO.ini"
  RMDir "$0\tavo-outils\${EDITEUR}"
  RMDir "$0\tavo-outils"
  DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
SectionEnd
