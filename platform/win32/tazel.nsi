; The per-user installer of the Windows program: Tazel.exe and its manual into
; %LOCALAPPDATA%\Programs\Tazel, a Start menu entry and an uninstaller, without administrator
; rights. Made on Linux by scripts/build-windows with NSIS:
;   makensis -DBUILD=build-windows -DVERSION=1.0 platform/win32/tazel.nsi
; 64-bit, as the program is: a 64-bit Windows without 32-bit support runs it too.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A version resource without a copyright line, which this program has none of.
!pragma warning disable 9100

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tazel"

Name "Tazel"
OutFile "${BUILD}\Tazel-setup.exe"
Icon "..\..\assets\tazel-windows.ico"
UninstallIcon "..\..\assets\tazel-windows.ico"
InstallDir "$LOCALAPPDATA\Programs\Tazel"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Tazel"
VIAddVersionKey /LANG=0 "FileDescription" "Tazel setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${BUILD}\Tazel.exe"
  File "${BUILD}\Tazel.html"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tazel.lnk" "$INSTDIR\Tazel.exe" "" "$INSTDIR\Tazel.exe" 0
  WriteRegStr HKCU "${KEY}" "DisplayName" "Tazel"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\Tazel.exe"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

; The frame data files a user saved beside the program are the user's: they stay, and so does
; the folder that holds them.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\Tazel.exe"
  Delete "$INSTDIR\Tazel.html"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Tazel.lnk"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
