#vertex Sprite
#fragment DebugZ
