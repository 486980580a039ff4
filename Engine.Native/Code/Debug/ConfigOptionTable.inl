// The configuration options, one row per option, in registration order. This list is the only
// place that names an option: the variables, the registry rows and the exact-name lookup are all
// expanded from it, so adding, renaming or retyping an option here changes all three at once.
//
// VEL_CONFIG_OPTION(Type, Name, Flags, Default, Min, Max)
//   Type     Bool, Int32, Float, String or Enum32
//   Name     the variable's name and the registry key, spelled exactly as the settings files and
//            scripts use it (FilterIncldueMapThings and FreeFormSelecSearchFromId included)
//   Flags    the flag bits of ConfigOptionFlags.h, OR-ed; kConfigOptionNone for none
//   Default  the value the variable starts with and that restoring defaults writes back
//   Min, Max the advisory range that settings screens edit within; 0, 0 means none. Nothing
//            clamps a stored value to it.
//
// The includer defines VEL_CONFIG_OPTION before including this file.

// Gameplay aids, rumble and aiming.
VEL_CONFIG_OPTION(Bool, EasyMode, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowAutoLock, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowGameplayTimer, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, BlockGameplayTimer, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoAdvanceNarration, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, Rumble, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, GeneralRumbleMultiplier, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  1.0f, 0.0f, 2.0f)
VEL_CONFIG_OPTION(Float, DeadZone, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  0.27f, 0.1f, 0.8f)
VEL_CONFIG_OPTION(Float, ReticleMoveSpeed, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGameplay,
                  1800.0f, 400.0f, 8000.0f)
VEL_CONFIG_OPTION(Float, ReticleMagnetismDistance, kConfigCategoryGameplay, 100.0f, 25.0f, 500.0f)
VEL_CONFIG_OPTION(Float, ReticleMagnetismSpeed, kConfigCategoryGameplay, 1000.0f, 200.0f, 4000.0f)
VEL_CONFIG_OPTION(Float, ReticleMoveDelay, kConfigOptionProfile, 0.04f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, ReticleReMagnetizeTimeout, kConfigCategoryGameplay, 1.0f, 0.1f, 3.0f)
VEL_CONFIG_OPTION(Bool, ApplyDeadZone, kConfigCategoryGameplay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowControlHotSwap, kConfigCategoryGameplay, true, 0.0f, 0.0f)

// Audio.
VEL_CONFIG_OPTION(Float, MasterVolume, kConfigOptionGlobal | kConfigCategoryAudio, 1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Float, MusicVolume, kConfigOptionGlobal | kConfigCategoryAudio, 1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Float, AmbienceVolume, kConfigOptionGlobal | kConfigCategoryAudio, 1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Float, FxVolume, kConfigOptionGlobal | kConfigCategoryAudio, 1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Float, DialogueVolume, kConfigOptionGlobal | kConfigCategoryAudio, 1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Bool, DisableAudio, kConfigOptionNeedsRestart | kConfigCategoryAudio, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowPlaySpeech, kConfigCategoryAudio, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, AmbienceDistanceMax, kConfigCategoryAudio, 1600.0f, 100.0f, 5000.0f)
VEL_CONFIG_OPTION(Int32, AudioStreamBufferSize, kConfigOptionNone, 65536, 32768.0f, 131072.0f)
VEL_CONFIG_OPTION(Int32, AudioMaxVirtualVoices,
                  kConfigOptionNeverSaved | kConfigOptionNeedsRestart | kConfigCategoryAudio,
                  56, 32.0f, 128.0f)
VEL_CONFIG_OPTION(Int32, AudioMaxAudibleVoices,
                  kConfigOptionNeverSaved | kConfigOptionNeedsRestart | kConfigCategoryAudio,
                  30, 16.0f, 64.0f)
VEL_CONFIG_OPTION(Bool, ForceVoiceBankStreaming, kConfigOptionNeedsRestart | kConfigCategoryAudio, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowVoiceBankStreaming, kConfigOptionNeedsRestart | kConfigCategoryAudio, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, AudioMemoryPoolSize, kConfigOptionNone, 150, 50.0f, 500.0f)
VEL_CONFIG_OPTION(Int32, AudioMemoryPoolWithVoiceSize, kConfigOptionNone, 250, 50.0f, 500.0f)
VEL_CONFIG_OPTION(Int32, SfxFrameCap, kConfigCategoryAudio, 16, 4.0f, 32.0f)
VEL_CONFIG_OPTION(Bool, LoadAllAudio, kConfigOptionNeedsRestart | kConfigCategoryAudio, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LoadAllVoice, kConfigOptionNeedsRestart | kConfigCategoryAudio, false, 0.0f, 0.0f)

// Console controller rumble tuning.
VEL_CONFIG_OPTION(Float, PS4RumbleMultiplier, kConfigOptionProfile, 0.9f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, PS5RumbleIntensity, kConfigOptionProfile, 1.8f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, PS5RumbleDurationScale, kConfigOptionProfile, 0.85f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, PS5RumbleFrequency, kConfigOptionProfile, 20, 0.0f, 0.0f)

// Controls style, interface and focus.
VEL_CONFIG_OPTION(String, ControlsStyle, kConfigOptionGlobal | kConfigCategoryInterface,
                  kControlsStyleNames[0], 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, HUDOpacity, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryInterface,
                  1.0f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(Float, ScreenEdgeIndicatorOpacity, kConfigOptionNeverSaved, 1.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, GamepadLightBrightness, kConfigOptionProfile | kConfigCategoryInterface, 1.0f, 0.0f, 2.0f)
VEL_CONFIG_OPTION(Bool, ShowDamageNumbers, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryInterface,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, RequireFocusToUpdate, kConfigOptionGlobal | kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LockInputToWindow, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryInterface,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseSideBarArt, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryInterface,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DisableScreenSaver, kConfigOptionGlobal | kConfigCategoryInterface, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseAnalytics, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryInterface,
                  true, 0.0f, 0.0f)

// Display, graphics device and window.
VEL_CONFIG_OPTION(Bool, FullScreen, kConfigOptionGlobal | kConfigCategoryGraphics, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, NoBorder, kConfigOptionGlobal | kConfigCategoryGraphics, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, VSync, kConfigOptionGlobal | kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, GraphicsQualityPreset, kConfigOptionGlobal | kConfigCategoryGraphics,
                  kGraphicsQualityPresetNames[0], 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, GraphicsAdapter, kConfigOptionGlobal | kConfigCategoryGraphics, "AUTO", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, Brightness, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryGraphics,
                  0.5f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(String, Resolution, kConfigOptionNeverSaved | kConfigOptionGlobal | kConfigCategoryGraphics,
                  "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, DisplayIndex, kConfigOptionGlobal | kConfigCategoryGraphics, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugApiValidation, kConfigOptionNeedsRestart | kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugGpuValidation, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, X, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, Y, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, WindowX, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, WindowY, kConfigOptionGlobal, 0, 0.0f, 0.0f)

// Accessibility.
VEL_CONFIG_OPTION(Bool, Subtitles, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryAccessibility,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MusicSubtitles, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryAccessibility,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AttackTurbo, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryAccessibility,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MonoSound, kConfigOptionGlobal | kConfigOptionNeedsRestart | kConfigCategoryAccessibility,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseAltCursor, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryAccessibility,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, CameraShake, kConfigOptionProfile | kConfigOptionGlobal | kConfigCategoryAccessibility,
                  true, 0.0f, 0.0f)

// Interface elements.
VEL_CONFIG_OPTION(Bool, DrawHealthFX, kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowUIAnimations, kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawBuildNumber, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowSpeechBubble, kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, OnlyFancyText, kConfigCategoryInterface, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, KioskMode, kConfigOptionNeedsRestart | kConfigCategoryInterface, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowSocialLinks, kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowPause, kConfigCategoryInterface, true, 0.0f, 0.0f)

// Screen timing, mouse tether, camera zoom, language and free-form selection.
VEL_CONFIG_OPTION(Float, CloudSyncLongWaitMessageTime, kConfigOptionNeverSaved, 25.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, LoadScreenShowComponentsDelay, kConfigOptionNeverSaved, 0.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, LoadScreenMinTime, kConfigOptionNeverSaved, 0.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MouseTetherEnabled, kConfigCategoryInterface, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MouseTetherWeight, kConfigOptionNeverSaved, 1.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MouseDeadZone, kConfigOptionNeverSaved, 0.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MouseTetherZone, kConfigOptionNeverSaved, 800.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MousePropelSpeed, kConfigOptionNeverSaved, 1000.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, ControllerPropelSpeed, kConfigOptionNeverSaved, 300.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, ControllerReturnPropelSpeed, kConfigOptionNeverSaved, 500.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MouseYDistanceMultiplier, kConfigOptionNeverSaved, 0.65f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MouseXDistanceMultiplier, kConfigOptionNeverSaved, 1.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, CameraMinZoom, kConfigOptionNeverSaved, 0.45f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, CameraMaxZoom, kConfigOptionNeverSaved, 0.6f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, Language, kConfigOptionGlobal, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowHardQuit, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FreeFormSelectWrapX, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FreeFormSelectWrapY, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, FreeFormSelectStepDistance, kConfigOptionNeverSaved, 16.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, FreeFormSelectSuccessDistanceStep, kConfigOptionNeverSaved, 8.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, TooltipShowDelay, kConfigOptionNeverSaved, 0.5f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, TooltipHideDelay, kConfigOptionNeverSaved, 0.5f, 0.0f, 0.0f)

// The translation service the text explorer searches: its address and the project's token.
// Neither has a default; the searches stay off while either is empty.
VEL_CONFIG_OPTION(String, TranslationSearchAddress, kConfigCategoryDebug, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, TranslationProjectToken, kConfigCategoryDebug, "", 0.0f, 0.0f)

// Live editor.
VEL_CONFIG_OPTION(Float, EditorAngleSnapping, kConfigCategoryEditor, 0.0f, 0.0f, 10.0f)
VEL_CONFIG_OPTION(Bool, SelectionRelativeEditing, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ValueRelativeEditing, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImPhysicalPropertiesEnableColorEditing, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowEditFlippedMaps, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableColor, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableApplyAlphaToSelection, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableGrabAlphaFromSelection, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableScale, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableAngle, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableAmbient, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableHue, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableSaturation, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ImTemplateEditorEnableValue, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowAutoOpenAssetSwatch, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowAutoOpenMapProperties, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowAutoOpenPhysicalProperties, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowAutoOpenTemplateEditor, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowAutoOpenGroupEditor, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowsStayOnTop, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowsToggleMenuOnEditingMode, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWindowsToggleEditorOnEditingMode, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ExtentEditorShowIsoBounds, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ExtentEditorShow3DBounds, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorWarnIfLocked, kConfigCategoryEditor, true, 0.0f, 0.0f)
// The program the editor opens data definitions with, given "<file>:<line>"; looked up on PATH.
VEL_CONFIG_OPTION(String, TextEditorCommand, kConfigCategoryEditor, "subl", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, EditorAutoSaveBackups, kConfigCategoryEditor, 20, 5.0f, 40.0f)
VEL_CONFIG_OPTION(Bool, EditorCreateThumbnails, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, EditorAutoSaveInterval, kConfigCategoryEditor, 120.0f, 20.0f, 240.0f)
VEL_CONFIG_OPTION(Bool, EnableEditorTimeLapse, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, EditorTimeLapseInterval, kConfigCategoryEditor, 120.0f, 20.0f, 240.0f)
VEL_CONFIG_OPTION(Bool, AutoHotLoad, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, HotLoadScripts, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LiveCreateTextures, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, LiveCreateTexturesRetryAttempts, kConfigCategoryEditor, 10, 1.0f, 20.0f)
VEL_CONFIG_OPTION(Int32, EditorGridSize, kConfigCategoryEditor, 256, 16.0f, 512.0f)
VEL_CONFIG_OPTION(String, EditorDrawGridBeforeGroup, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditorSelectionAsHighlight, kConfigCategoryEditor, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, EditorOutlineThickness, kConfigCategoryEditor, 1.0f, 0.0f, 2.0f)
VEL_CONFIG_OPTION(Float, EditorOutlineThreshold, kConfigCategoryEditor, 0.5f, 0.0f, 2.0f)
VEL_CONFIG_OPTION(Bool, EditorPreviewNameAndId, kConfigCategoryEditor, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ParseTextMarkup, kConfigOptionNeverSaved | kConfigOptionKeepOnReset | kConfigCategoryEditor,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, EditorCameraScrollSpeed, kConfigCategoryEditor, 0.25f, 0.0f, 4.0f)
VEL_CONFIG_OPTION(Bool, ForceFlipMapThings, kConfigOptionNeverSaved | kConfigOptionKeepOnReset | kConfigCategoryEditor,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, TextInputRepeatDelay, kConfigOptionNeverSaved, 0.3f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, TextInputRepeatInterval, kConfigOptionNeverSaved, 0.05f, 0.0f, 0.0f)

// Rendering and performance.
VEL_CONFIG_OPTION(Bool, UseSwapchainBlit, kConfigOptionNeedsRestart | kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MSAA, kConfigOptionNeedsRestart | kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DisableBinks, kConfigOptionNeedsRestart | kConfigCategoryGraphics, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FastDeviceCreation, kConfigOptionNeedsRestart | kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawGround, kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawCamera, kConfigCategoryGraphics, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, BinkStreamCacheSize, kConfigOptionNeverSaved, 29360128, 25165824.0f, 134217728.0f)
VEL_CONFIG_OPTION(Int32, LuaGCStepSize, kConfigCategoryPerformance, 4, 1.0f, 10.0f)
VEL_CONFIG_OPTION(Bool, UseRenderMeshCache, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseOverlayHardware, kConfigCategoryPerformance, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseHalfResolutionOverlays, kConfigOptionNeedsRestart | kConfigCategoryPerformance,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawLights, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawBloom, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawBloomTiles, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawBlur, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, DrawBlendEnabledMask, kConfigOptionNone, -1, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawColorGrading, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableHulls, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoDetectLowResAssets, kConfigOptionGlobal | kConfigOptionNeedsRestart, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseLowResAssets, kConfigOptionNeedsRestart | kConfigCategoryPerformance, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, PermanentVfxCap, kConfigCategoryPerformance, 150, 20.0f, 200.0f)
VEL_CONFIG_OPTION(Bool, EnableVfx, kConfigOptionNeverSaved | kConfigOptionKeepOnReset | kConfigCategoryPerformance,
                  true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, SecondaryEffectsFrameCap, kConfigCategoryPerformance, 50, 10.0f, 100.0f)
VEL_CONFIG_OPTION(Int32, VfxFrameCap, kConfigCategoryPerformance, 100, 25.0f, 200.0f)
VEL_CONFIG_OPTION(Float, VfxManagerCapMultiplier, kConfigCategoryPerformance, 4.0f, 0.0f, 8.0f)
VEL_CONFIG_OPTION(Int32, AnimationAllowedLODError, kConfigCategoryPerformance, 0, 0.0f, 20.0f)
VEL_CONFIG_OPTION(Bool, LightAndShadowEffect, kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DisableRenderThread, kConfigCategoryPerformance, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, MaxWorkerThreads, kConfigOptionNeedsRestart | kConfigCategoryPerformance, 6, 2.0f, 12.0f)
VEL_CONFIG_OPTION(Bool, BackgroundAudioThread, kConfigOptionNeedsRestart | kConfigCategoryPerformance, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MultiThreadMeshFromDrawable, kConfigCategoryPerformance, true, 0.0f, 0.0f)

// Logging, assertions and diagnostics.
VEL_CONFIG_OPTION(Bool, DebugMessages, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DebugLog, kConfigOptionNeverSaved, "DebugLog.txt", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, OutputWindowLogging, kConfigOptionNeedsRestart | kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugPrintAnimations, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, CheckNonExistingTextures, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AssetErrorAsserts, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, MissingVOAsserts, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EmptyScriptActionAsserts, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableOutOfMemoryAsserts, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AudioLogging, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ProfileAudio, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableAudioDeviceChangeCallBack, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugLogSounds, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DisableManifestLogging, kConfigOptionProfile | kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowSaveErrors, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowLogFileError, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowDocumentsPathError, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, TelemetryServer, kConfigOptionNeedsRestart | kConfigCategoryDebug, "file", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DumpRunStatsOnLoad, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugPrintSpeed, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugPrintInteractTarget, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugPrintCollisions, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugPrintWeapons, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, LuaSpikeWarningMs, kConfigCategoryLogging, 0, 0.0f, 100.0f)
VEL_CONFIG_OPTION(Bool, VerboseScriptLogging, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LogCombatMultipliers, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LogFrameNumber, kConfigCategoryLogging, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LogLuaMemoryDump, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, SpellCheck, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ShowMissingSubtitles, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, TextDebugShowIds, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ZTesting, kConfigCategoryLogging, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DefaultProfileName, kConfigOptionNeverSaved, "", 0.0f, 0.0f)

// Saves.
VEL_CONFIG_OPTION(Bool, RepeatSaveOnLoad, kConfigCategorySaves, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowSaveLoad, kConfigCategorySaves, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LoadSavedControls, kConfigCategorySaves, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ResetProgress, kConfigCategorySaves, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, CopyDragAndDroppedSaves, kConfigCategorySaves, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ValidateSaves, kConfigCategorySaves, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseDevSaves, kConfigCategorySaves, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DevSaveCustomName, kConfigCategorySaves, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DevSavePathStr, kConfigOptionNeverSaved, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, AutoDownloadSavePathStr, kConfigOptionNeverSaved, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DevSavePath, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, AutoDownloadSavePath, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoDeleteExtraDevSaves, kConfigCategorySaves, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, MaxDevSaves, kConfigCategorySaves, 2000, 500.0f, 4000.0f)
VEL_CONFIG_OPTION(String, OldestAllowedSave, kConfigOptionNeverSaved, "", 0.0f, 0.0f)

// Debug keys and cheats.
VEL_CONFIG_OPTION(Bool, DebugKeysEnabled, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UnsafeDebugKeysEnabled, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DemoMode, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowStripRequirements, kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PauseSoundsWhenPaused, kConfigCategoryCheats, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, FastForwardSpeed, kConfigCategoryCheats, 5.0f, 0.0f, 5.0f)
VEL_CONFIG_OPTION(Int32, StepFrameRepeatInterval, kConfigCategoryCheats, 0, 0.0f, 20.0f)
VEL_CONFIG_OPTION(Bool, AutoSafeMode, kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugEnemySpawnIdle, kConfigCategoryCheats, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugEnemySpawnAtHero, kConfigCategoryCheats, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, SkipCollisionCheck,
                  kConfigOptionNeverSaved | kConfigOptionKeepOnReset | kConfigCategoryCheats |
                  kConfigOptionMarksDebugToolsUsed,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, DebugEnemyCapOverride, kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed,
                  0, 0.0f, 50.0f)
VEL_CONFIG_OPTION(Bool, DebugCameraZoom, kConfigCategoryCheats, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EditingMode, kConfigOptionNeverSaved | kConfigOptionKeepOnReset, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AttachmentMode, kConfigCategoryCheats, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableSimulateCloudConflicts, kConfigCategoryCheats, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DisableDamage, kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, DamageTakenMultiplier,
                  kConfigOptionNeverSaved | kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed,
                  1.0f, 0.0f, 10.0f)
VEL_CONFIG_OPTION(Float, DamageMultiplier,
                  kConfigOptionNeverSaved | kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed,
                  1.0f, 0.0f, 10.0f)

// Debug drawing and overlays.
VEL_CONFIG_OPTION(Bool, DrawExtents, kConfigOptionKeepOnReset | kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawExtentsForPassable, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawLightsWithExtents, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawPathfinding, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDraw, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawGridManager, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugGridManager, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawBounds, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugLightSystem, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawMouseCoordinates, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawScissorRects, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugBenchmarks, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawUseableManager, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayNone, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayDefault, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayScript, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayAudio, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayCamera, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayUnits, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PopOutDebugDisplayUnits, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayThings, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayInput, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayMissingTextures, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayTextSystem, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableDebugDisplayAutoPlay, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugDrawLiveEditorQuadTree, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ColorGradingScreenshot,
                  kConfigOptionNeverSaved | kConfigOptionKeepOnReset | kConfigCategoryOverlay,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DrawIds, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EntityInspector, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PerfDash, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PerfDashWarnings, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PerfDashFpsOnly, kConfigCategoryOverlay, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, DebugOverlayBackgroundAlpha, kConfigCategoryOverlay, 0.1f, 0.0f, 1.0f)
VEL_CONFIG_OPTION(String, DebugOverlayFont, kConfigOptionNeverSaved, "DejaVuSansMono-Bold.ttf", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, DebugOverlayFontSize, kConfigOptionNeedsRestart | kConfigCategoryOverlay, 19.0f, 9.0f, 29.0f)
VEL_CONFIG_OPTION(Bool, UseNewDebugDisplays, kConfigCategoryOverlay, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ClearDebugLogOnDevLoad, kConfigCategoryOverlay, false, 0.0f, 0.0f)

// Direct load, auto-play and bug reports.
VEL_CONFIG_OPTION(String, MissingCue, kConfigOptionNeverSaved, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DirectLoadShell, kConfigOptionNeedsRestart | kConfigCategoryDebug, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DirectLoad, kConfigOptionNone, "F_Opening01", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DirectLoadSave, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DirectLoadCheckpoint, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FastForward, kConfigOptionNeverSaved | kConfigCategoryCheats | kConfigOptionMarksDebugToolsUsed,
                  false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseAutoPlaySaveQueue, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, AutoPlaySaveQueueLoadInterval, kConfigCategoryDebug, 360.0f, 90.0f, 720.0f)
VEL_CONFIG_OPTION(Bool, AutoPlaySaveQueueDeleteOnLoad, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, AutoPlaySaveQueueFolderStr, kConfigOptionNeverSaved, kAutoPlaySaveQueueShare, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AllowManualBugReports, kConfigCategoryDebug, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, BugReportsIncludePrevSave, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, SubmitBugsToJira, kConfigCategoryDebug, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoReportAsserts, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoSubmitBugs, kConfigCategoryDebug, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AttachDxDiagToBugReports, kConfigCategoryDebug, true, 0.0f, 0.0f)

// Bug tracker, update notices and build data.
VEL_CONFIG_OPTION(String, BasecampProject, kConfigOptionNeverSaved, "Calyx Bugs & Polish", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, AssertContextBasecampProject, kConfigOptionNeverSaved, "Calyx", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DefaultTodoList, kConfigOptionNeverSaved, "2. Bugs", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, AssertContextDefaultTodoList, kConfigOptionNeverSaved, "0. Blockers", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DefaultAssignee, kConfigOptionNeverSaved, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, BasecampMaxLogSize, kConfigOptionNone, 4194304, 1048576.0f, 16777216.0f)
VEL_CONFIG_OPTION(Int32, PatchNoteRevision, kConfigOptionNeverSaved, 37941, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, RoadmapRevision, kConfigOptionNeverSaved, 32900, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, NewUpdateSoundRevision, kConfigOptionNeverSaved, 31591, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, ControlsResetRevision, kConfigOptionNeverSaved, 89700, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LastUpdateDate, kConfigOptionNeverSaved | kConfigOptionGlobal, "03-12-2020", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, NextUpdateDate, kConfigOptionNeverSaved | kConfigOptionGlobal, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, SaveCollectionRate, kConfigOptionNeverSaved, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, SaveCollectionFolder, kConfigOptionNeverSaved, GetCodeVersionString(), 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, BuildLabel, kConfigOptionNeverSaved, "", 0.0f, 0.0f)

// Start-up, world and input switches.
VEL_CONFIG_OPTION(Bool, EnableConsoleMenus, kConfigCategoryInterface, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LoadMapScreenUsePostReward, kConfigOptionNone, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, DebugRNGSeed, kConfigOptionNeverSaved, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, NoFixedStep, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, TerrainFxGroup, kConfigOptionNeverSaved, "Shadows", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, FullscreenEffectGroup, kConfigOptionNeverSaved, "Vignette", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, SaveNotableLuaInfo, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, UserName, kConfigOptionNeverSaved, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, ZPassCullRadius, kConfigOptionProfile, 40.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, LoadingSkipRenderFrames, kConfigOptionNone, 10, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DebugSortGroupName, kConfigOptionNeverSaved, "Standing", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AutoPlayEnemiesOnly, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, GamepadCursorControl, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, MinMoveDistance, kConfigOptionNone, 8.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, OffscreenIndicatorMargin, kConfigOptionNone, 0.0f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Enum32, DebugDisplay, kConfigOptionNone, DebugDisplayCategory::None, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseMouse, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, ExclusiveInteractGroup, kConfigOptionNeverSaved, "", 0.0f, 0.0f)

// Counters, occlusion, shadows and animation detail.
VEL_CONFIG_OPTION(Int32, ScreenshotCount, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, BackupSaveCount, kConfigOptionProfile, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, LastPatchNoteRevisionViewed, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, LastRoadmapRevisionViewed, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, NewUpdateSoundRevisionViewed, kConfigOptionGlobal, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, ControlsResetRevisionViewed, kConfigOptionProfile, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, UseOcclusion, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, UseOcclusionUnderUnitCount, kConfigCategoryPerformance, 10, 0.0f, 50.0f)
VEL_CONFIG_OPTION(Int32, Max3DShadows, kConfigCategoryPerformance, 10, 0.0f, 50.0f)
VEL_CONFIG_OPTION(Int32, AnimationLODMinUnitCount, kConfigCategoryPerformance, 5, 1.0f, 50.0f)
VEL_CONFIG_OPTION(Int32, AnimationLODMaxUnitCount, kConfigCategoryPerformance, 20, 1.0f, 50.0f)
VEL_CONFIG_OPTION(Bool, ValidCheckpoint, kConfigOptionProfile, true, 0.0f, 0.0f)

// Load screens, debug filters and settings-screen state.
VEL_CONFIG_OPTION(String, LoadSaveScreenSortType, kConfigOptionNone, "Chronological", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LoadSaveScreenSortReverse, kConfigOptionNone, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LoadMapScreenSortType, kConfigOptionNone, "Chronological", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, LoadMapScreenSortReverse, kConfigOptionNone, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LastManualLoadName, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LoadMapScreenFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LoadSaveScreenFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, DebugKeyScreenFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, ScriptDebugFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, ScriptThreadsDebugFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, ThingDebugFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, UnitDebugFilter, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FilterIncldueMapThings, kConfigOptionNone, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, DebugOverlayFilterEdit, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ZeroMouseTether, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, CurrentSettingsCategory, kConfigOptionProfile, 1024, 0.0f, 0.0f)

// Map flipping, window, data state, cloud saves and crash reports.
VEL_CONFIG_OPTION(Bool, FlipMapThings, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, ResetRoomData, kConfigOptionNeverSaved | kConfigOptionKeepOnReset, false, 0.0f, 0.0f)
// The store access token is a secret: never written to a settings file (kConfigOptionNeverSaved)
// and never shown in clear in logs or dumps (kConfigOptionSecret).
VEL_CONFIG_OPTION(String, SteamAccessToken, kConfigOptionNeverSaved | kConfigOptionSecret, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, RealWindowX, kConfigOptionNone, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, RealWindowY, kConfigOptionNone, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, InvalidData, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, FreeFormSelectGridLock, kConfigOptionNeverSaved, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, FreeFormSelectRepeatDelay, kConfigOptionNeverSaved, 0.6f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Float, FreeFormSelectRepeatInterval, kConfigOptionNeverSaved, 0.1f, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Int32, FreeFormSelecSearchFromId, kConfigOptionNeverSaved, 0, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, MachineName, kConfigOptionNone, "", 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, EnableCloudSaves, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, PlayerOptInToCloudSaves, kConfigOptionNone, false, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, AskAboutCloudSaves, kConfigOptionNone, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(Bool, CheckForCrashReports, kConfigOptionNeverSaved, true, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, LastSentCrashReport, kConfigOptionNone, kDefaultLastSentCrashReport, 0.0f, 0.0f)
VEL_CONFIG_OPTION(String, UpdateWarningDate, kConfigOptionNeverSaved | kConfigOptionGlobal, "09-04-2020", 0.0f, 0.0f)
