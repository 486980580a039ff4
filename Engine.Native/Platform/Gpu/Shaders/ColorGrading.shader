#vertex Sprite
#fragment ColorGrading
