#vertex Text
#fragment DistanceFieldFancy
