; A game's installer whose uninstaller runs tarnSweep first, as a studio would ship it.
; makensis -DGAME_FILES=folder game.nsi   (the folder holds the game's files and tarnSweep.exe)
Unicode true
Target amd64-unicode
!include LogicLib.nsh

Name "Example Game"
OutFile "ExampleGameSetup.exe"
InstallDir "$PROGRAMFILES64\Example Studio\Example Game"
RequestExecutionLevel admin

Section
  SetOutPath $INSTDIR
  File /r "${GAME_FILES}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
SectionEnd

Section "Uninstall"
  ; tarnSweep sweeps its working directory, which is this. Without it, it is the uninstaller's
  ; temporary folder, and the game is left as it is.
  SetOutPath $INSTDIR
  nsExec::ExecToLog '"$INSTDIR\tarnSweep.exe"'
  ; Its status: 0 swept, 1 refused the folder and touched nothing (its line is in the log),
  ; "error" it did not start. Anything but 0 stops the uninstall with status 1.
  Pop $0
  ${If} $0 != 0
    SetErrorLevel 1
    Abort "tarnSweep did not sweep $INSTDIR ($0): nothing was removed"
  ${EndIf}
  ; Out of the folder, so that it can go once empty.
  SetOutPath $TEMP
  Delete "$INSTDIR\Game.exe"
  Delete "$INSTDIR\tarnSweep.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
