#vertex Sprite
#fragment Overlay2DHardwareAdd
