#vertex World
#fragment Granny3DSprite
