#vertex Sprite
#fragment Overlay2DHardwareSub
